#include "app/Note_choices.h"

#include "layout/Conseil_transposition.h"

namespace tamvik {

void Applique_choix_notes(Form1 &form, int transposition, bool sans_percussions) {
    const std::string shift = std::to_string(transposition);
    const std::string flag = sans_percussions ? "1" : "0";
    const Reglages_valeurs before = Lit_valeurs(form.Record);
    form.Record.Transposition = shift;
    form.Record.Sans_percussions = flag;
    if (before.Transposition == transposition && before.Sans_percussions == sans_percussions)
        return;
    if (form.Piece.Longueur_nom == 0)
        return;
    if (!form.Roll_change_allowed()) {
        form.Messages.Append_line("Transposition " + Texte_transposition(transposition) +
                                  (sans_percussions ? ", channel 10 left out" : "") +
                                  ": applies to the next roll generated (a job or a playback runs)");
        form.Roll_edited(Mode_generation::Complet); // generated once they end
        return;
    }
    form.Genere_gcode(Mode_generation::Complet);
}

} // namespace tamvik
