// The whole generation of a roll: from the events of the open piece to the hole
// lists, the cutting order, the G-code file, the statistics and the report.
#pragma once

#include "layout/Adjust_notes.h"
#include "layout/Cutting_order.h"
#include "layout/Hole_lists.h"
#include "layout/Layout_parameters.h"
#include "layout/Liste_play.h"
#include "layout/Piece_state.h"
#include "midi/Midi_events.h"
#include "platform/Message_sink.h"
#include "platform/Progress_gauge.h"
#include "platform/User_locale.h"
#include "scales/Scales.h"
#include "settings/Reglages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamvik {

// What a generation leaves for the roll view, the punch job, the playback and the next
// generation. The main window owns one; a test builds exactly the one it needs.
struct Generation_state {
    Layout_parameters Parameters;
    Play_list Liste_play;                        // sorted, read by the playback
    std::vector<Hole_record> List_GC_Ycroissant; // holes ordered by start time
    List_GC_Finale_t List_GC_Finale;             // holes in cutting order
    int Nb_hors_gamme = 0;                       // notes on no track of the scale
    Note_adjustment Adjustment;                  // what the merge and the gap did to the notes
    Travel_figures Route;                        // what the order "shortest" saved
    double Nb_coups = 0.0;                       // punch strikes written
    double Distance_totale = 0.0;                // mm of travel between the written holes
    double Longueur_coupes = 0.0;                // mm of laser cut
    double Debut_premier_trou = 0.0;             // Y of the first laser rectangle written
    double Longueur_roll_mm = 0.0;
    double Zoom_max = 0.0; // largest zoom of the roll view; 0 while the roll is empty
    // Set by the width search for its whole run; read only by the settings dialog's rule
    // for the optimising width (a user edit then leaves the record alone). The trials
    // themselves say so by their mode.
    bool Recherche_en_cours = false;
    bool Punch_button_enabled = false;
    std::string Gcode_file; // the G-code file last written: the one the punch job sends
    std::optional<uint64_t> Gcode_fingerprint; // the hash of what was written into it
};

// What a generation lays out again and what it reuses of the previous run.
enum class Mode_generation {
    Complet,    // lay out the notes, order the holes, write the file
    Keep_holes, // reuse the hole lists of the previous run: order them again and write
    Keep_order, // reuse the holes and their cutting order: write only (the marks)
    Width_trial // a trial of the width search: lay out the first 100 event lines, order
                // them with the search's width and measure; no file, no progress, no report
};

// Everything a generation reads and writes, by reference. Record must be the record the
// settings dialog (Form2) writes.
struct Generation_context {
    Reglages &Record;
    const Scale_record &Scale;
    Piece_state &Piece;
    const Event_list &Liste_tran; // the converter's events
    Generation_state &State;
    Message_sink &Messages;
    Progress_gauge &Progress;
    User_locale &Locale;
    std::string Gcode_folder; // Dossier_documents + "/Tamvik/Temp/", ending with "/"
    // Called after every generation, the width search's trials too (with their mode): the
    // main window redraws the roll, enables the mark clicks again and applies the scroll
    // position.
    std::function<void(Mode_generation)> Redessine;
    // The file the G-code goes to when the user named one (tamvik-cli's --output); empty:
    // the file of the piece in Gcode_folder.
    std::string Gcode_output;
    // The roll and its report without a G-code file: tamvik-cli's commands that only read.
    bool Sans_fichier = false;
};

enum class Code_generation {
    Ok,
    Without_piece,        // no piece open: only the layout parameters were read
    Zero_speed,           // the roll speed does not read above 0, or lies beyond a real organ's
    Setting_out_of_range, // another setting outside what a real machine can have
    Resume_off_piece,     // a resume point outside the piece
    File_refused,         // the G-code file could not be created or written
    Without_note,         // no hole to cut (no note, none on the scale, none between the marks):
                          // nothing to punch, no file written
    Work_too_large,       // the piece on these settings makes more holes than one roll can hold
};

struct Generation_result {
    Code_generation Code = Code_generation::Ok;
    std::string Message; // empty on success; else the line also put in the message list
};

// The whole generation in the given mode, run to its end without handling other events.
// Called on opening a piece and after edits of the settings, the scale or the note choices
// (Complet), of the optimising width alone (Keep_holes), for the marks (Keep_order) and
// by the width search (Width_trial). On a failure the message list says what failed and
// Punch_button is disabled, so no stale file can be punched.
Generation_result Genere_gcode(Generation_context &context, Mode_generation mode);

// A later trial of the width search, after a first one that succeeded: what that trial read,
// checked and laid out is the same for every width, so only the cutting order is made again
// with the width now in Parameters, and measured. Called by Recherche_largeur with the
// settings' values it read, which no trial changes.
Generation_result Next_trial(Generation_context &context, const Reglages_values &valeurs);

} // namespace tamvik
