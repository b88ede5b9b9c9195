#include "cli/Cli_session.h"

#include "settings/Settings_io.h"
#include "opening/Choisit_morceau.h"

#include <filesystem>
#include <iostream>

namespace tamvik::cli {

namespace {

Form2_hooks Search_hooks(Generation_state &state) {
    Form2_hooks hooks;
    hooks.Search_running = [&state] { return state.Recherche_en_cours; };
    return hooks;
}

} // namespace

Cli_session::Cli_session() : Dialog(Record, Search_hooks(State)) {
    Dialog.Form_Load({});
    Charge_reglages(Platform.Store, Dialog, Record, [this] {
        if (!Def_standard(Dialog, Record, Scale, Platform.Messages))
            std::cerr << "tamvik-cli: the stored scale '" << Dialog.Inputs().Standard
                      << "' is not a built-in scale\n";
    });
    Dossier_gcode = Platform.Documents.Path() + "/Tamvik/Temp/";
    Platform.Documents.Ensure_folder(Dossier_gcode);
}

bool Cli_session::Choose_machine(const std::string &machine) {
    if (machine != "laser" && machine != "punch") {
        std::cerr << "tamvik-cli: unknown machine '" << machine << "' (laser or punch)\n";
        return false;
    }
    Dialog.Type_machine_Change(machine == "laser" ? "Laser" : "Punch");
    return true;
}

bool Cli_session::Choose_scale(const std::string &name) {
    Dialog.Standard_Change(name);
    if (Def_standard(Dialog, Record, Scale, Platform.Messages))
        return true;
    std::cerr << "tamvik-cli: unknown scale '" << name << "'\n";
    return false;
}

bool Cli_session::Prepare(const std::string &file) {
    Piece.Liste_fichiers = {std::filesystem::absolute(file).string()};
    Piece.Nb_fichiers = 1;
    Piece.Index_fichier = 0;
    Piece.Marque_debut = 0;
    Piece.Marque_fin = Marque_fin_unset;
    if (Prend_fichier_choisi(Piece, Dialog, Platform.Messages,
                             Platform.Locale.Decimal_separator()) != Choix_morceau::Choisi)
        return false;
    Piece.Longueur_nom = static_cast<int16_t>(std::min<size_t>(Piece.Fichier_midi.size(), 32767));
    Generation_context context{Record,          Scale,          Piece,
                               Liste_tran,      State,          Platform.Messages,
                               Platform.Progress, Platform.Locale, Platform.Pump,
                               Dossier_gcode,   {}};
    const Piece_result result = Prepare_piece(context, Liste_tran, Dialog, Platform.Pointer);
    return result.Code_erreur_midi == 0 && result.Generation.Code == Code_generation::Ok;
}

} // namespace tamvik::cli
