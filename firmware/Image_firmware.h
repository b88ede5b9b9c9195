// Where the Grbl image to write comes from: the program's data folders (next to the
// executable, then the installed data folder), or a .hex file the user chooses.
#pragma once

#include "common/Waits.h"
#include "platform/Dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace tamvik {

// The image below a data folder, and the uploader folder that holds it.
inline constexpr const char *Relative_uploader_folder = "Tamvik_uploader";
inline constexpr const char *Image_relative = "Tamvik_uploader/Binaire/Tamvik_grblUpload.hex";

struct Image_firmware {
    std::string Hex;
    std::string Uploader_folder; // the upload runs in this folder
};

// The first data folder (Program_data_folders) that holds the image; nothing when none does.
std::optional<Image_firmware> Find_image(const std::vector<std::string> &dossiers);

// A hex file named by the user: the upload runs in its folder.
Image_firmware Chosen_image(const std::string &hex);

// Asks for a .hex file in the open dialog when no data folder holds the image; nothing
// when the user cancels. The dialog is awaited on `loop`. The window's upload entries.
Task<std::optional<Image_firmware>> Choose_image(Wait_loop &loop, Dialogs &boxes);

} // namespace tamvik
