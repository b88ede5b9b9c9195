#include "opening/Choose_piece.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "opening/Fichier_reprise.h"

#include <filesystem>

namespace tamvik {

std::vector<File_filter> Opening_filters() {
    return {{Tr("MIDI and resume files"),
             {"*.mid", "*.MID", "*.midi", "*.MIDI", "*.kar", "*.KAR", "*.rep"}},
            {Tr("All files"), {"*"}}};
}

bool Read_rolls_distance(const std::string &answer, int16_t &distance) {
    const double value = Round_half_even(Leading_number(answer));
    if (value < 0 || value > 32767)
        return false;
    distance = static_cast<int16_t>(value);
    return true;
}

Task<void> Ask_distance(Piece_state &piece, Wait_loop &loop, Dialogs &boxes) {
    for (;;) {
        const std::string answer = co_await Ask_text(
            loop, boxes, Tr("Define the distance between successive rolls (in mm)"),
            Tr("Distance between rolls"), "300");
        if (Read_rolls_distance(answer, piece.Distance_rouleaux))
            co_return;
        boxes.Message_box(
            std::string(Tr("The distance between rolls must lie between 0 and 32767 mm")) + "\r\n");
    }
}

Task<Piece_choice> Choose_piece(Piece_state &piece, Wait_loop &loop, Dialogs &boxes, Form2 &dialog,
                                Message_sink &messages, std::string decimal_separator,
                                std::string Dossier_documents) {
    if (!piece.Fichier_suivant) {
        piece.Liste_fichiers.clear();
        // The dialog opens where the last piece came from: the user's pieces are together.
        const std::string folder =
            piece.Fichier_midi.empty()
                ? Dossier_documents
                : std::filesystem::path(piece.Fichier_midi).parent_path().string();
        const Open_choice choice = co_await Ask_files(loop, boxes, Opening_filters(), folder);
        if (choice.Paths.empty())
            co_return Piece_choice::Cancelled;
        piece.Liste_fichiers = choice.Paths;
        piece.Nb_fichiers = static_cast<int>(choice.Paths.size());
        if (piece.Nb_fichiers > 1)
            co_await Ask_distance(piece, loop, boxes);
        piece.Index_fichier = 0;
    } else {
        piece.Fichier_suivant = false;
    }
    const Piece_choice choix = Take_chosen_file(piece, dialog, messages, decimal_separator);
    co_return choix;
}

Piece_choice Take_chosen_file(Piece_state &piece, Form2 &dialog, Message_sink &messages,
                              const std::string &decimal_separator) {
    if (piece.Index_fichier < 0 ||
        static_cast<size_t>(piece.Index_fichier) >= piece.Liste_fichiers.size() ||
        piece.Liste_fichiers[static_cast<size_t>(piece.Index_fichier)].empty())
        return Piece_choice::Cancelled;

    const std::string chosen = piece.Liste_fichiers[static_cast<size_t>(piece.Index_fichier)];
    if (Is_resume_file(chosen)) {
        std::string error;
        const auto resume = Read_resume(chosen, decimal_separator, error);
        if (!resume) {
            messages.Append_line(error);
            return Piece_choice::Refuse;
        }
        piece.Reprise = true;
        piece.Fichier_midi = resume->Fichier_midi;
        piece.Resume_at = resume->Point;
        piece.Reprise_X = resume->Reprise_X;
        // The whole stretch of the stopped job is laid out again: the job finds its place
        // in the cutting order, earlier holes of the band included.
        if (resume->Point.Hole < 0) {
            piece.Resume_at.Time = resume->Reprise_temps;
            piece.Reprise_temps = 0;
            messages.Append_line(Old_resume_warning(chosen));
        } else {
            piece.Reprise_temps = resume->Point.Marque_debut;
            piece.Marque_fin = resume->Point.Marque_fin;
        }
        // The width reaches the record without re-ordering the piece loaded so far: the
        // resumed piece is generated with it once converted (Prepare_piece).
        dialog.Set_fourchette(resume->Fourchette);
    } else {
        piece.Reprise = false;
        piece.Resume_at = {};
        piece.Fichier_midi = chosen;
    }
    // Each roll's G-code file is named after its own MIDI file, also in a batch or a resume.
    piece.File_title = std::filesystem::path(piece.Fichier_midi).filename().string();
    return Piece_choice::Chosen;
}

} // namespace tamvik
