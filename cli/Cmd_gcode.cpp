// tamvik-cli gcode: the program's road for each MIDI file (convert, width search,
// generation) with the user's stored settings; the flags change this run only.
#include "app/Charge_reglages.h"
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "opening/Choisit_morceau.h"
#include "opening/Prepare_piece.h"
#include "scales/Scales.h"

#include <filesystem>
#include <iostream>

namespace tamvik::cli {

namespace {

struct Gcode_options {
    std::string Machine; // "", "laser" or "punch"
    std::string Scale;
    std::string Output;
    std::vector<std::string> Files;
};

bool Parse(const std::vector<std::string> &args, Gcode_options &options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        if (a == "--machine") {
            if (!value(options.Machine) || (options.Machine != "laser" && options.Machine != "punch"))
                return false;
        } else if (a == "--scale") {
            if (!value(options.Scale))
                return false;
        } else if (a == "--output") {
            if (!value(options.Output))
                return false;
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            options.Files.push_back(a);
        }
    }
    return !options.Files.empty() && (options.Output.empty() || options.Files.size() == 1);
}

bool Move_file(const std::string &from, const std::string &to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return true;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    std::filesystem::remove(from, ec);
    return true;
}

int Run(const std::vector<std::string> &args) {
    Gcode_options options;
    if (!Parse(args, options)) {
        std::cerr << "usage: tamvik-cli gcode [--machine laser|punch] [--scale NAME] "
                     "[--output FILE] FILE.mid...\n       (--output takes a single file)\n";
        return 2;
    }
    Cli_platform platform;
    Reglages record;
    Scale_record scale;
    Generation_state state;
    Form2_hooks hooks;
    hooks.Search_running = [&] { return state.Recherche_en_cours; };
    Form2 dialog(record, hooks);
    dialog.Form_Load({});
    auto apply_scale = [&] {
        if (!Def_standard(dialog, record, scale, platform.Messages))
            std::cerr << "tamvik-cli: the scale '" << dialog.Inputs().Standard
                      << "' is not a built-in scale\n";
    };
    Charge_reglages(platform.Store, dialog, record, apply_scale);
    if (!options.Machine.empty())
        dialog.Type_machine_Change(options.Machine == "laser" ? "Laser" : "Punch");
    if (!options.Scale.empty()) {
        dialog.Standard_Change(options.Scale);
        if (!Def_standard(dialog, record, scale, platform.Messages)) {
            std::cerr << "tamvik-cli: unknown scale '" << options.Scale << "'\n";
            return 2;
        }
    }
    const std::string documents = platform.Documents.Path();
    const std::string temp = documents + "/Tamvik/Temp/";
    platform.Documents.Ensure_folder(temp);

    int status = 0;
    for (const std::string &file : options.Files) {
        Piece_state piece;
        piece.Liste_fichiers = {std::filesystem::absolute(file).string()};
        piece.Nb_fichiers = 1;
        if (Prend_fichier_choisi(piece, dialog, platform.Messages,
                                 platform.Locale.Decimal_separator()) != Choix_morceau::Choisi) {
            status = 1;
            continue;
        }
        piece.Longueur_nom = static_cast<int16_t>(std::min<size_t>(piece.Fichier_midi.size(), 32767));
        std::vector<std::string> liste_tran;
        Generation_context context{record,   scale,           piece,          liste_tran,
                                   state,    platform.Messages, platform.Progress, platform.Locale,
                                   platform.Pump, temp,       {}};
        const Piece_result result = Prepare_piece(context, liste_tran, dialog, platform.Pointer);
        if (result.Code_erreur_midi != 0 || result.Generation.Code != Code_generation::Ok) {
            status = 1;
            continue;
        }
        if (!options.Output.empty() && !Move_file(state.Fichier_gcode, options.Output)) {
            std::cerr << "tamvik-cli: cannot write " << options.Output << "\n";
            status = 1;
        }
    }
    return status;
}

const Command_registration registration{
    {"gcode", "gcode [--machine laser|punch] [--scale NAME] [--output FILE] FILE.mid...", Run}};

} // namespace

} // namespace tamvik::cli
