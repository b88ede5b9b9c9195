// A tamvik-cli run over the user's stored settings: the settings record loaded through
// the dialog's rules with the stored scale, and the program's road for each piece.
#pragma once

#include "cli/Cli_platform.h"
#include "opening/Open_piece.h"

#include <string>
#include <vector>

namespace tamvik::cli {

class Cli_session {
  public:
    // Loads the stored settings and applies the stored scale; nothing is ever saved back.
    Cli_session();
    Cli_session(const Cli_session &) = delete;
    Cli_session &operator=(const Cli_session &) = delete;

    // Changes of this run only: "laser" or "punch", and a built-in or personal scale name. False,
    // with the reason on standard error, for a machine or scale that does not exist.
    bool Choose_machine(const std::string &machine);
    bool Choose_scale(const std::string &name);

    // Opens `file` as the program does (a MIDI file or a resume file), converts it,
    // searches the width and generates; false when it could not be converted or written,
    // or left nothing to punch (Result says which). The G-code goes to `output` when given,
    // else to the piece's file in Dossier_gcode.
    bool Prepare(const std::string &file, const std::string &output = {});

    Cli_platform Platform;
    // The open piece: the records, the piece, its events and its generation state.
    Open_piece Opened;
    Piece_result Result; // of the last Prepare
    std::string Dossier_gcode;
    std::string Dossier_instruments; // the personal scale files
};

} // namespace tamvik::cli
