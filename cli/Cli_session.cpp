#include "cli/Cli_session.h"

#include "cli/Console_text.h"
#include "opening/Choisit_morceau.h"
#include "scales/Personal_scales.h"
#include "settings/Settings_io.h"

#include <filesystem>

namespace tamvik::cli {

Cli_session::Cli_session() {
    const std::string documents = Platform.Documents.Path();
    Dossier_instruments = documents + "/Tamvik/Instruments";
    Opened.Dialog.Form_Load(list_std_perso(Dossier_instruments));
    Charge_reglages(Platform.Store, Opened.Dialog, Opened.Record, [this] {
        const Lecture_standard read =
            Applique_standard(Dossier_instruments, Opened.Dialog, Opened.Record, Opened.Scale,
                              Platform.Messages, Platform.Locale.Decimal_separator());
        if (read.Code != Code_standard_perso::Lu)
            Print_error("tamvik-cli: " + read.Message + "\n");
    });
    Dossier_gcode = documents + "/Tamvik/Temp/";
    Platform.Documents.Ensure_folder(Dossier_gcode);
}

bool Cli_session::Choose_machine(const std::string &machine) {
    if (machine != "laser" && machine != "punch") {
        Print_error("tamvik-cli: unknown machine '" + machine + "' (laser or punch)\n");
        return false;
    }
    Opened.Dialog.Type_machine_Change(machine == "laser" ? "Laser" : "Punch");
    return true;
}

bool Cli_session::Choose_scale(const std::string &name) {
    Opened.Dialog.Standard_Change(name);
    const Lecture_standard read =
        Applique_standard(Dossier_instruments, Opened.Dialog, Opened.Record, Opened.Scale,
                          Platform.Messages, Platform.Locale.Decimal_separator());
    if (read.Code == Code_standard_perso::Lu)
        return true;
    Print_error("tamvik-cli: unknown scale '" + name + "': " + read.Message + "\n");
    return false;
}

bool Cli_session::Prepare(const std::string &file, const std::string &output) {
    Result = {};
    Opened.Piece.Liste_fichiers = {std::filesystem::absolute(file).string()};
    Opened.Piece.Nb_fichiers = 1;
    Opened.Piece.Index_fichier = 0;
    Opened.Piece.Marque_debut = 0;
    Opened.Piece.Marque_fin = Marque_fin_unset;
    // What refuses the file goes to standard error as well as to the messages.
    struct Copied : Message_sink {
        Message_sink &Out;
        std::string Text;
        explicit Copied(Message_sink &out) : Out(out) {}
        void Append(std::string_view text) override { Text += text, Out.Append(text); }
    } said(Platform.Messages);
    if (Prend_fichier_choisi(Opened.Piece, Opened.Dialog, said,
                             Platform.Locale.Decimal_separator()) != Choix_morceau::Choisi) {
        if (!said.Text.empty())
            Print_error("tamvik-cli: " + said.Text.substr(0, said.Text.find('\r')) + "\n");
        return false;
    }
    Opened.Piece.Longueur_nom =
        static_cast<int16_t>(std::min<size_t>(Opened.Piece.Fichier_midi.size(), 32767));
    const Piece_services services{
        Platform.Messages, Platform.Progress, Platform.Locale, Dossier_gcode, {}, output};
    const Piece_result result = Opened.Prepare_piece(services, Platform.Pointer);
    Result = result;
    if (result.Generation.Code != Code_generation::Ok && !result.Generation.Message.empty())
        Print_error("tamvik-cli: " + result.Generation.Message + "\n");
    return result.Code_erreur_midi == 0 && result.Generation.Code == Code_generation::Ok;
}

} // namespace tamvik::cli
