#include "firmware/Image_firmware.h"

#include "common/Translation.h"

#include <filesystem>

namespace tamvik {

std::optional<Image_firmware> Cherche_image(const std::vector<std::string> &dossiers) {
    for (const std::string &dossier : dossiers) {
        const std::filesystem::path root(dossier);
        std::error_code ec;
        if (std::filesystem::is_regular_file(root / Image_relative, ec))
            return Image_firmware{(root / Image_relative).lexically_normal().string(),
                                  (root / Dossier_uploader_relatif).lexically_normal().string()};
    }
    return std::nullopt;
}

Image_firmware Image_choisie(const std::string &hex) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(hex, ec).lexically_normal();
    return {path.string(), path.parent_path().string()};
}

Task<std::optional<Image_firmware>> Choisit_image(Wait_loop &loop, Dialogs &boites) {
    const std::vector<File_filter> filters{{Tr("Grbl 1.1 firmware image"), {"*.hex"}}};
    const Open_choice choice = co_await Ask_files(loop, boites, filters, "");
    std::optional<Image_firmware> image;
    if (!choice.Paths.empty())
        image = Image_choisie(choice.Paths.front());
    co_return image;
}

} // namespace tamvik
