// "-" on a tamvik-cli command line: a piece read from standard input, and a file written to
// standard output whole, once its writer has finished it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik::cli {

// The file name that stands for standard input or standard output.
inline constexpr const char *Standard_stream_name = "-";

// The name of a piece read from standard input: its G-code file is stdin.gcode.
inline constexpr const char *Standard_input_piece = "stdin";

// Reads standard input to its end into `bytes`; false with the reason when it is a terminal
// (nobody would end it), holds more than `limit` bytes or cannot be read.
bool Read_standard_input(std::vector<uint8_t> &bytes, std::uintmax_t limit, std::string &error);

// $XDG_CACHE_HOME/tamvik, where tamvik-cli keeps the working files that must exist.
std::string Cache_folder();

// Where a command writes a file the user named: that file, or for "-" a working file in the
// cache folder that goes whole to standard output by Deliver; the working file, and the
// folders this run made for it, are removed with the target.
class Output_target {
  public:
    // `suffix` is the working file's (".png"), for writers that go by the name.
    Output_target(std::string named, const std::string &suffix);
    ~Output_target();
    Output_target(const Output_target &) = delete;
    Output_target &operator=(const Output_target &) = delete;

    bool To_standard_output() const { return Standard_; }
    // Where the writer writes; empty when the working file could not be made (Error says why).
    const std::string &Path() const { return Path_; }
    const std::string &Error() const { return Error_; }
    // Once the writer has succeeded: the working file copied to standard output. False with
    // the reason in Error. Does nothing for a named file.
    bool Deliver();

  private:
    bool Standard_;
    std::string Made_folder_; // the outermost folder this run made for the working file
    std::string Path_;
    std::string Error_;
};

} // namespace tamvik::cli
