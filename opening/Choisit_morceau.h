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

enum class Choix_morceau {
    Annule, // the dialog was cancelled, or the batch has no such roll
    Refuse, // a resume file that cannot be used: the loaded piece stays as it was
    Choisi, // Fichier_midi, Titre_fichier and the resume state name the piece to open
};

// The open dialog's filters: MIDI and resume files first (either case of ".mid"), then all.
std::vector<File_filter> Filtres_ouverture();

// The gap between rolls from the input box's answer; false when outside 0..32767 mm.
bool Lit_distance_rouleaux(const std::string &answer, int16_t &distance);

// Takes Liste_fichiers(Index_fichier) as the piece: a MIDI file, or a resume file that names
// one (its optimising width goes into the settings dialog without a re-ordering). Called by
// Choisit_morceau and by tamvik-cli, which names its files on the command line.
Choix_morceau Prend_fichier_choisi(Piece_state &piece, Form2 &dialog, Message_sink &messages,
                                   const std::string &decimal_separator);

// Asks the distance between the rolls of a batch until it is one (0 to 32767 mm).
Task<void> Demande_distance(Piece_state &piece, Wait_loop &loop, Dialogs &boxes);

// Steps of the open command between resetting the marks and loading the piece: the dialog
// (unless the next roll of a batch is due) in the folder of the last piece opened, or the
// documents folder before any, the distance between rolls, the chosen file.
// The dialogs are awaited on `loop`. Called by Ouvre_midi_Click.
Task<Choix_morceau> Choisit_morceau(Piece_state &piece, Wait_loop &loop, Dialogs &boxes,
                                    Form2 &dialog, Message_sink &messages,
                                    std::string decimal_separator, std::string Dossier_documents);

} // namespace tamvik
