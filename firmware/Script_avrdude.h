// The avrdude command that writes Grbl onto the board, as the argument list the program
// runs and as the shell script kept for the user to run again by hand.
#pragma once

#include <string>
#include <vector>

namespace tamvik {

// What an upload needs to know: the serial device, the bootloader speed, the Intel hex
// image, and the uploader folder the command runs in.
struct Upload_command {
    std::string Device;
    std::string Baud;
    std::string Image;
    std::string Uploader_folder;
};

inline constexpr const char *Avrdude_program = "avrdude";

// avrdude's arguments: ATmega328P, Arduino bootloader on the device at the speed, no chip
// erase, the flash written from the hex image. Flashe_grbl and the script.
std::vector<std::string> Arguments_avrdude(const Upload_command &command);

// A text as one word for sh, whatever it holds (blanks, quotes, $, newlines).
std::string Quote_for_sh(const std::string &text);

// The script: change to the uploader folder, the avrdude command line with every path
// quoted, and a last line that waits for Enter so the report can be read. LF line ends.
std::string Script_text(const Upload_command &command);

// Writes the script whole (created or replaced, executable); empty on success, else what
// went wrong, the previous script being kept.
std::string Write_script(const std::string &path, const Upload_command &command);

} // namespace tamvik
