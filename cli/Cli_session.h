// A tamvik-cli run over the user's stored settings: the settings record loaded through
// the dialog's rules with the stored scale, and the program's road for each piece.
#pragma once

#include "cli/Cli_platform.h"
#include "opening/Open_piece.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamvik::cli {

// Where a piece's road leaves its G-code.
struct Road_output {
    std::string Gcode;               // the file the user named; empty: the piece's in Gcode_folder
    bool Without_file = false;       // the roll and its report only: the commands that only read
    bool Notes_off_scale_ok = false; // a piece with no note on the scale is no failure (advise)
};

class Cli_session {
  public:
    // Loads the stored settings and applies the stored scale; nothing is ever saved back.
    // Its messages are held until the first piece is prepared, so a run that ends in a usage
    // error prints none. `command` names the run in its errors ("tamvik-cli gcode: ...").
    explicit Cli_session(std::string command);
    Cli_session(const Cli_session &) = delete;
    Cli_session &operator=(const Cli_session &) = delete;

    // Changes of this run only: "laser" or "punch", and a built-in or personal scale name.
    // The reason for a machine or scale that does not exist, empty when it was chosen.
    std::string Choose_machine(const std::string &machine);
    std::string Choose_scale(const std::string &name);

    // Opens `file` as the program does (a MIDI file, a resume file, or "-": standard input),
    // converts it, searches the width and generates; false when it could not be converted or
    // written, or left nothing to punch, with the reason on standard error naming the file.
    bool Prepare(const std::string &file, const Road_output &output = {});

    Cli_platform Platform;
    // The open piece: the records, the piece, its events and its generation state.
    Open_piece Opened;
    Piece_result Result; // of the last Prepare
    std::string Gcode_folder;
    std::string Instruments_folder; // the personal scale files

  private:
    // Standard input's bytes, read once: "-" given twice is the same piece.
    const std::vector<uint8_t> *Standard_input(std::string &error);
    std::string Command_;
    std::optional<std::vector<uint8_t>> Input_;
};

} // namespace tamvik::cli
