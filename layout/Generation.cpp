#include "layout/Generation.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Check_settings.h"
#include "layout/Place_trous.h"
#include "layout/Work_bound.h"
#include "layout/Write_gcode.h"

#include <optional>

namespace tamvik {

// The search mode lays out the start of the piece only.
static constexpr std::size_t Search_lines = 100;

namespace {

// Reads the layout parameters, checks the settings and the resume point, and lays out the
// notes when the mode asks it: the refusal, or nothing when the generation goes on.
std::optional<Generation_result> Prepare(Generation_context &c, Mode_generation mode,
                                         const Reglages_values &valeurs) {
    Generation_state &s = c.State;
    const bool recherche = mode == Mode_generation::Width_trial;
    Read_parameters(valeurs, recherche, s.Parameters);
    if (c.Piece.Longueur_nom == 0)
        return Generation_result{Code_generation::Without_piece, ""};
    auto refus = Check_settings(c.Record, c.Scale, valeurs);
    if (!refus)
        refus = Check_resume(c.Piece, c.Liste_tran);
    // No layout from settings no machine can have: nothing stale may be punched either.
    auto refuse = [&](const Setting_refused &why) {
        s.Punch_button_enabled = false;
        s.Gcode_file.clear();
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
        Played_keys touches;
        std::vector<Note_record> notes =
            Notes_list(c.Liste_tran, recherche ? Search_lines : All_lines, touches, valeurs);
        if (const auto trop = Check_work(notes, Avec_ponts, s.Parameters, valeurs, c.Scale)) {
            s.List_GC_Ycroissant.clear(); // the previous piece's holes are no roll of this one
            s.List_GC_Finale.clear();
            s.Liste_play.Joue(std::move(notes), touches);
            return refuse(*trop);
        }
        notes = Adjust_notes(std::move(notes), touches, valeurs, c.Scale, s.Parameters, Avec_ponts,
                             s.Adjustment);
        s.List_GC_Ycroissant = Place_trous(notes, Avec_ponts, s.Parameters, valeurs, c.Scale,
                                           s.Nb_hors_gamme, recherche ? nullptr : &c.Progress);
        s.Liste_play.Joue(std::move(notes), touches);
    }
    return std::nullopt;
}

// The cutting order of the holes laid out (unless the mode keeps it) and the file.
Generation_result Order_and_write(Generation_context &c, Mode_generation mode,
                                  const Reglages_values &valeurs) {
    Generation_state &s = c.State;
    const bool recherche = mode == Mode_generation::Width_trial;
    if (mode != Mode_generation::Keep_order) {
        if (!recherche) {
            c.Progress.Set_maximum(static_cast<int>(s.List_GC_Ycroissant.size()));
            c.Progress.Redraw();
            c.Progress.Set_value(0);
            c.Messages.Append_line(Fill(Tr("Travel optimizing (Width : %1)"), c.Record.Fourchette));
        }
        s.List_GC_Finale = Order_cut(s.List_GC_Ycroissant, s.Parameters, valeurs, c.Scale,
                                     recherche ? nullptr : &c.Progress, recherche, s.Route);
    }
    return Write_gcode(c, mode, valeurs);
}

} // namespace

Generation_result Genere_gcode(Generation_context &c, Mode_generation mode) {
    c.State.Nb_coups = 0;
    const Reglages_values valeurs = Read_values(c.Record);
    if (auto refus = Prepare(c, mode, valeurs))
        return *refus;
    return Order_and_write(c, mode, valeurs);
}

Generation_result Next_trial(Generation_context &c, const Reglages_values &valeurs) {
    c.State.Nb_coups = 0;
    return Order_and_write(c, Mode_generation::Width_trial, valeurs);
}

} // namespace tamvik
