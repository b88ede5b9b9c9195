#include "opening/Prepare_piece.h"

#include "common/Translation.h"
#include "layout/Recherche_largeur.h"
#include "midi/Midi_conversion.h"

namespace tamvik {

namespace {

// The previous piece's roll is no roll of the new one, whatever its opening gives.
void Forget_previous_roll(Generation_state &state) {
    state.Liste_play.clear();
    state.List_GC_Ycroissant.clear();
    state.List_GC_Finale.clear();
    state.Punch_button_enabled = false;
    state.Gcode_file.clear();
}

} // namespace

Piece_result Prepare_piece(Generation_context &context, Event_list &Liste_tran, Form2 &dialog,
                           Mouse_pointer &pointer, const std::vector<uint8_t> *octets) {
    context.Messages.Append_line(context.Record.Is_laser()
                                     ? Tr("Gcode generation for laser perforator")
                                     : Tr("Gcode generation for punch perforator"));
    Liste_tran.Clear();
    Forget_previous_roll(context.State);
    Midi_conversion conversion(context.Piece.Fichier_midi, Liste_tran);
    if (octets)
        Convertit_midi_bytes(conversion, *octets, context.Progress);
    else
        Convertit_midi(conversion, context.Progress, pointer);
    Piece_result result;
    result.Code_erreur_midi = conversion.Code_erreur_midi;
    result.Erreur_midi = conversion.Erreur_midi;
    if (conversion.Code_erreur_midi != 0) {
        // The roll is made of what was read before the fault: say so before the report.
        context.Messages.Append_line(conversion.Erreur_midi);
        // A piece refused, or nothing read: no piece, no search, no roll, nothing said after.
        if (Piece_refused(conversion.Code_erreur_midi) || Liste_tran.Events.empty()) {
            Liste_tran.Clear();
            context.Piece.Longueur_nom = 0;
            result.Generation.Code = Code_generation::Without_piece;
            if (context.Redessine)
                context.Redessine(Mode_generation::Complet); // the empty view
            return result;
        }
    }
    context.Messages.Append_line(Tr("Midi file de-assembling"));
    if (!context.Piece.Reprise)
        Recherche_largeur(context, dialog);
    result.Generation = Genere_gcode(context, Mode_generation::Complet);
    if (result.Generation.Code != Code_generation::Ok && context.Redessine)
        context.Redessine(Mode_generation::Complet); // a refused roll shows nothing drawn
    if (conversion.Code_erreur_midi != 0 && result.Generation.Code == Code_generation::Ok)
        // The last word of the report: the error line above may have scrolled away.
        context.Messages.Append_line(
            Tr("Damaged MIDI file: the roll holds only the part read before the damage"));
    return result;
}

} // namespace tamvik
