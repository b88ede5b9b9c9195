#include "layout/Generation.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Ecrit_gcode.h"
#include "layout/Place_trous.h"
#include "layout/Verifie_reglages.h"
#include "layout/Work_bound.h"

#include <optional>

namespace tamvik {

// The search mode lays out the start of the piece only.
static constexpr std::size_t Lignes_recherche = 100;

namespace {

// Reads the layout parameters, checks the settings and the resume point, and lays out the
// notes when the mode asks it: the refusal, or nothing when the generation goes on.
std::optional<Generation_result> Prepare(Generation_context &c, Mode_generation mode,
                                         const Reglages_valeurs &valeurs) {
    Generation_state &s = c.State;
    const bool recherche = mode == Mode_generation::Essai_largeur;
    Lit_parametres(valeurs, recherche, s.Parametres);
    if (c.Piece.Longueur_nom == 0)
        return Generation_result{Code_generation::Sans_piece, ""};
    auto refus = Verifie_reglages(c.Record, c.Scale, valeurs);
    if (!refus)
        refus = Verifie_reprise(c.Piece, c.Liste_tran);
    // No layout from settings no machine can have: nothing stale may be punched either.
    auto refuse = [&](const Reglage_refuse &why) {
        s.Punch_button_enabled = false;
        s.Fichier_gcode.clear();
        // TRANSLATORS: %1 is why: a setting out of its range, a roll too large...
        const char *text = Tr("%1; no G-code generated, nothing to punch");
        Generation_result result{why.Code, Fill(text, why.Message)};
        if (!recherche)
            c.Messages.Append_line(result.Message);
        return result;
    };
    if (refus)
        return refuse(*refus);
    if (c.Piece.Reprise)
        c.Piece.Marque_debut = c.Piece.Reprise_temps;

    if (mode == Mode_generation::Complet || recherche) {
        const bool Avec_ponts = !(valeurs.Laser && valeurs.Lgponts == 0);
        Touches_jouees touches;
        std::vector<Note_record> notes =
            Liste_notes(c.Liste_tran, recherche ? Lignes_recherche : All_lines, touches, valeurs);
        if (const auto trop = Verifie_travail(notes, Avec_ponts, s.Parametres, valeurs, c.Scale)) {
            s.List_GC_Ycroissant.clear(); // the previous piece's holes are no roll of this one
            s.List_GC_Finale.clear();
            s.Liste_play.Joue(std::move(notes), touches);
            return refuse(*trop);
        }
        notes = Adjust_notes(std::move(notes), touches, valeurs, c.Scale, s.Parametres, Avec_ponts,
                             s.Ajustement);
        s.List_GC_Ycroissant = Place_trous(notes, Avec_ponts, s.Parametres, valeurs, c.Scale,
                                           s.Nb_hors_gamme, recherche ? nullptr : &c.Progress);
        s.Liste_play.Joue(std::move(notes), touches);
    }
    return std::nullopt;
}

// The cutting order of the holes laid out (unless the mode keeps it) and the file.
Generation_result Ordonne_et_ecrit(Generation_context &c, Mode_generation mode,
                                   const Reglages_valeurs &valeurs) {
    Generation_state &s = c.State;
    const bool recherche = mode == Mode_generation::Essai_largeur;
    if (mode != Mode_generation::Garde_ordre) {
        if (!recherche) {
            c.Progress.Set_maximum(static_cast<int>(s.List_GC_Ycroissant.size()));
            c.Progress.Redraw();
            c.Progress.Set_value(0);
            c.Messages.Append_line(Fill(Tr("Travel optimizing (Width : %1)"), c.Record.Fourchette));
        }
        s.List_GC_Finale = Ordonne_coupe(s.List_GC_Ycroissant, s.Parametres, valeurs, c.Scale,
                                         recherche ? nullptr : &c.Progress, recherche, s.Trajet);
    }
    return Ecrit_gcode(c, mode, valeurs);
}

} // namespace

Generation_result Genere_gcode(Generation_context &c, Mode_generation mode) {
    c.State.Nb_coups = 0;
    const Reglages_valeurs valeurs = Lit_valeurs(c.Record);
    if (auto refus = Prepare(c, mode, valeurs))
        return *refus;
    return Ordonne_et_ecrit(c, mode, valeurs);
}

Generation_result Essai_suivant(Generation_context &c, const Reglages_valeurs &valeurs) {
    c.State.Nb_coups = 0;
    return Ordonne_et_ecrit(c, Mode_generation::Essai_largeur, valeurs);
}

} // namespace tamvik
