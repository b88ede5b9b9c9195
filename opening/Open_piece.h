// The open piece and what it is made from: the settings record with the settings dialog's
// change rules over it, the scale, the piece, its events and what its generation left;
// with its two operations, the opening and the generation. The main window, tamvik-cli,
// the test harnesses and the benchmarks each own one.
#pragma once

#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "midi/Midi_events.h"
#include "opening/Prepare_piece.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Progress_gauge.h"
#include "platform/User_locale.h"
#include "scales/Scales.h"
#include "settings/Form2.h"
#include "settings/Reglages.h"

#include <functional>
#include <string>

namespace tamvik {

// What a generation reaches that the open piece does not own.
struct Piece_services {
    Message_sink &Messages;
    Progress_gauge &Progress;
    User_locale &Locale;
    std::string Gcode_folder;                       // ending with "/"
    std::function<void(Mode_generation)> Redessine; // after every generation; may be empty
    std::string Gcode_output;  // the G-code file the user named; empty: the piece's in Gcode_folder
    bool Sans_fichier = false; // the roll and its report only, no G-code file
};

class Open_piece {
  public:
    // `hooks` are what the dialog's changes start; a missing Search_running reads this
    // piece's width search.
    explicit Open_piece(Form2_hooks hooks = {});
    // The dialog and the hooks hold references into this object.
    Open_piece(const Open_piece &) = delete;
    Open_piece &operator=(const Open_piece &) = delete;

    // What a generation over this piece reads and writes.
    Generation_context Context_for(const Piece_services &services);
    // Converts Piece.Fichier_midi (or `octets`, the file's bytes read elsewhere: standard
    // input), searches the width unless it is a resume, generates.
    Piece_result Prepare_piece(const Piece_services &services, Mouse_pointer &pointer,
                               const std::vector<uint8_t> *octets = nullptr);
    // The whole generation over this piece in `mode`.
    Generation_result Genere_gcode(const Piece_services &services, Mode_generation mode);

    Reglages Record;
    Scale_record Scale;
    Piece_state Piece;
    Event_list Liste_tran; // the converter's events
    Generation_state Generation;
    Form2 Dialog; // every write to Record goes through it
};

} // namespace tamvik
