// tamvik-cli upload: writes Grbl onto the machine's board as the window's upload entries
// do, with avrdude's output on standard output; exit 0 only when avrdude succeeded and a
// Grbl answered afterwards.
#include "cli/Cli_platform.h"
#include "cli/Commands.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"
#include "common/Program_data.h"
#include "firmware/Cartes_upload.h"
#include "firmware/Flashe_grbl.h"
#include "platform/qt/Qt_child_process.h"

#include <filesystem>
#include <iostream>

namespace tamvik::cli {

namespace {

int Usage_error(const std::string &error) {
    std::cerr << "tamvik-cli upload: " << error << "\nUsage: tamvik-cli "
              << Command_named("upload")->Usage << "\n";
    return 2;
}

// Takes "--board NAME" and "--hex FILE"; false with the reason for anything else.
bool Take_upload_arguments(const std::vector<std::string> &args, std::string &board,
                           std::string &hex, std::string &error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] != "--board" && args[i] != "--hex") || i + 1 >= args.size()) {
            error = args[i] == "--board" || args[i] == "--hex" ? args[i] + " needs a value"
                                                               : "unexpected argument " + args[i];
            return false;
        }
        (args[i] == "--board" ? board : hex) = args[i + 1];
        ++i;
    }
    return true;
}

} // namespace

static int Upload(std::vector<std::string> args) {
    Cli_platform platform;
    Machine_loop waits;
    Reglages record;
    Take_stored_port(platform.Store, record.AdressePort);
    std::string device, board, hex, error;
    if (!Take_port_arguments(args, record.AdressePort, device, error) ||
        !Take_upload_arguments(args, board, hex, error))
        return Usage_error(error);
    const Carte_upload *carte = Carte_nommee(board);
    if (!carte)
        return Usage_error("--board is uno, nano or nano-old");

    std::optional<Image_firmware> image;
    std::error_code ec;
    if (!hex.empty() && std::filesystem::is_regular_file(hex, ec))
        image = Image_choisie(hex);
    else if (hex.empty())
        image = Cherche_image(Helper_data_folders(Running_executable_folder()));
    if (!image) {
        std::cerr << "tamvik-cli upload: "
                  << (hex.empty() ? "no firmware image; put the Grbl 1.1 image at " +
                                        Helper_data_folders(Running_executable_folder()).back() +
                                        "/" + Image_relative + " or give --hex FILE"
                                  : "no such file " + hex)
                  << "\n";
        return 1;
    }

    Machine_link machine(record, waits.Clock, waits.Loop, platform.Messages, platform.Pointer);
    Serial_link &link = machine.Link;
    if (!link.Ouvre_port())
        std::cerr << "tamvik-cli upload: " << machine.Port.Last_error() << "\n";
    const std::string temp = platform.Documents.Path() + "/Tamvik/Temp/";
    platform.Documents.Ensure_folder(temp);
    Qt_child_process avrdude;
    Stderr_dialogs dialogs("tamvik-cli upload: ", true); // running the command is the confirmation
    bool en_cours = false;
    const Issue_upload upload = Run_on_loop(
        waits.Loop,
        Flashe_grbl(link, {avrdude, waits.Loop, platform.Messages, dialogs, platform.Pointer},
                    *image, carte->Vitesse, temp + Nom_script, en_cours));
    const bool grbl = upload.Detection && (*upload.Detection == Resultat_detection::Banniere ||
                                           *upload.Detection == Resultat_detection::Acquittement);
    return upload.Resultat == Resultat_upload::Termine && grbl ? 0 : 1;
}

int Run_upload(const std::vector<std::string> &args) {
    return Upload(args);
}

} // namespace tamvik::cli
