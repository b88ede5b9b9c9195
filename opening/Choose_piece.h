// Choosing the piece to open: the open dialog (or the next roll of a batch), the distance
// between rolls, and the resume file that names the MIDI file to resume.
#pragma once

#include "common/Waits.h"
#include "layout/Piece_state.h"
#include "platform/Dialogs.h"
#include "platform/Message_sink.h"
#include "settings/Form2.h"

#include <string>
#include <vector>

namespace tamvik {

enum class Piece_choice {
    Cancelled, // the dialog was cancelled, or the batch has no such roll
    Refuse,    // a resume file that cannot be used: the loaded piece stays as it was
    Chosen,    // Fichier_midi, File_title and the resume state name the piece to open
};

// The open dialog's filters: MIDI and resume files first (either case of ".mid"), then all.
std::vector<File_filter> Opening_filters();

// The gap between rolls from the input box's answer; false when outside 0..32767 mm.
bool Read_rolls_distance(const std::string &answer, int16_t &distance);

// Takes Liste_fichiers(Index_fichier) as the piece: a MIDI file, or a resume file that names
// one (its optimising width goes into the settings dialog without a re-ordering). Called by
// Choose_piece and by tamvik-cli, which names its files on the command line.
Piece_choice Take_chosen_file(Piece_state &piece, Form2 &dialog, Message_sink &messages,
                              const std::string &decimal_separator);

// Asks the distance between the rolls of a batch until it is one (0 to 32767 mm).
Task<void> Ask_distance(Piece_state &piece, Wait_loop &loop, Dialogs &boxes);

// Steps of the open command between resetting the marks and loading the piece: the dialog
// (unless the next roll of a batch is due) in the folder of the last piece opened, or the
// documents folder before any, the distance between rolls, the chosen file.
// The dialogs are awaited on `loop`. Called by Open_midi_Click.
Task<Piece_choice> Choose_piece(Piece_state &piece, Wait_loop &loop, Dialogs &boxes, Form2 &dialog,
                                Message_sink &messages, std::string decimal_separator,
                                std::string Dossier_documents);

} // namespace tamvik
