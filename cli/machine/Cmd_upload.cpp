// tamvik-cli upload: writes Grbl onto the machine's board as the window's upload entries
// do, with avrdude's output on standard output; exit 0 only when avrdude succeeded and a
// Grbl answered afterwards.
#include "cli/Cli_platform.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"
#include "common/Program_data.h"
#include "common/Translation.h"
#include "firmware/Flashe_grbl.h"
#include "firmware/Upload_boards.h"
#include "platform/qt/Qt_child_process.h"

#include <filesystem>
#include <iostream>

namespace tamvik::cli {

namespace {

// The image the user put in their own data folder, before the program's.
std::string User_firmware_image() {
    return Data_home() + "/tamvik/firmware/" +
           std::filesystem::path(Image_relative).filename().string();
}

} // namespace

static int Upload(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("upload", args, line))
        return *end;
    const Command &command = *Command_named("upload");
    Cli_platform platform;
    Machine_loop waits;
    Reglages record;
    Take_stored_port(platform.Store, record.AdressePort);
    std::string device;
    if (const std::string error = Take_port_options(line, record.AdressePort, device);
        !error.empty())
        return Usage_error(command, error);
    const Upload_board *carte = Board_named(*line.Value("--board"));
    if (!carte)
        return Usage_error(command, Tr("--board is uno, nano or nano-old"));

    const std::string hex = line.Value("--hex").value_or("");
    const std::string own = User_firmware_image();
    std::optional<Image_firmware> image;
    std::error_code ec;
    if (!hex.empty() && std::filesystem::is_regular_file(hex, ec))
        image = Chosen_image(hex);
    else if (hex.empty() && std::filesystem::is_regular_file(own, ec))
        image = Chosen_image(own);
    else if (hex.empty())
        image = Find_image(Helper_data_folders(Running_executable_folder()));
    if (!image) {
        std::cerr << "tamvik-cli upload: "
                  // TRANSLATORS: %1 is the path where the user may put the image
                  << (hex.empty() ? Fill(Tr("no firmware image; put the Grbl 1.1 image at %1 or "
                                            "give --hex FILE"),
                                         own)
                                  : Fill(Tr("no such file %1"), hex))
                  << "\n";
        return Exit_failure;
    }

    Machine_link machine(record, waits.Clock, waits.Loop, platform.Messages, platform.Pointer);
    Serial_link &link = machine.Link;
    if (!link.Open_port())
        std::cerr << "tamvik-cli upload: " << machine.Port.Last_error() << "\n";
    // The avrdude script, to run again by hand, is a working file.
    const std::string temp = Cache_folder() + "/";
    std::filesystem::create_directories(temp, ec);
    Qt_child_process avrdude;
    Stderr_dialogs dialogs("tamvik-cli upload: ", true); // running the command is the confirmation
    bool in_progress = false;
    const Issue_upload upload = Run_on_loop(
        waits.Loop,
        Flashe_grbl(link, {avrdude, waits.Loop, platform.Messages, dialogs, platform.Pointer},
                    *image, carte->Baud, temp + Script_name, in_progress));
    const bool grbl = upload.Detection && (*upload.Detection == Detection_result::Banner ||
                                           *upload.Detection == Detection_result::Acknowledgement);
    return upload.Result == Upload_result::Done && grbl ? Exit_success : Exit_failure;
}

int Run_upload(const std::vector<std::string> &args) {
    return Upload(args);
}

} // namespace tamvik::cli
