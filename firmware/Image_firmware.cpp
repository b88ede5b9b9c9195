/*
 * Finds the hex image to write, from a list of data folders or from the open dialog, and pairs it
 * with the folder the upload runs in.
 */
#include "firmware/Image_firmware.h"

#include <filesystem>

namespace tamvik {

std::optional<Image_firmware> Cherche_image(const std::vector<std::string> &dossiers) {
    for (const std::string &dossier : dossiers) {
        const std::filesystem::path root(dossier);
        std::error_code ec;
        // With an error_code, a missing or unreadable folder counts as no image and the search
        // goes on instead of throwing.
        if (std::filesystem::is_regular_file(root / Image_relative, ec))
            return Image_firmware{(root / Image_relative).lexically_normal().string(),
                                  (root / Dossier_uploader_relatif).lexically_normal().string()};
    }
    return std::nullopt;
}

Image_firmware Image_choisie(const std::string &hex) {
    std::error_code ec;
    // Made absolute because the upload runs in another folder, where a relative path would point
    // elsewhere.
    const std::filesystem::path path = std::filesystem::absolute(hex, ec).lexically_normal();
    return {path.string(), path.parent_path().string()};
}

std::optional<Image_firmware> Choisit_image(Dialogs &boites) {
    const Open_choice choice = boites.Open_files({{"Grbl 1.1 firmware image", {"*.hex"}}}, "");
    if (choice.Paths.empty())
        return std::nullopt;
    return Image_choisie(choice.Paths.front());
}

} // namespace tamvik
