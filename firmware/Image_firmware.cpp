/*
 * Settles which hex image is flashed and which folder avrdude runs in, either by searching the
 * data folders in order or from a file picked in a dialog.
 */
#include "firmware/Image_firmware.h"

#include "common/Translation.h"

#include <filesystem>

namespace tamvik {

std::optional<Image_firmware> Find_image(const std::vector<std::string> &dossiers) {
    for (const std::string &folder : dossiers) {
        const std::filesystem::path root(folder);
        std::error_code ec;
        // With the error code, a missing or unreadable folder counts as no match instead of
        // throwing, and the search moves on.
        if (std::filesystem::is_regular_file(root / Image_relative, ec))
            return Image_firmware{(root / Image_relative).lexically_normal().string(),
                                  (root / Relative_uploader_folder).lexically_normal().string()};
    }
    return std::nullopt;
}

Image_firmware Chosen_image(const std::string &hex) {
    std::error_code ec;
    // Made absolute because avrdude runs in the image's own folder: from /home/u, "fw/a.hex"
    // becomes /home/u/fw/a.hex, run in /home/u/fw.
    const std::filesystem::path path = std::filesystem::absolute(hex, ec).lexically_normal();
    return {path.string(), path.parent_path().string()};
}

Task<std::optional<Image_firmware>> Choose_image(Wait_loop &loop, Dialogs &boxes) {
    const std::vector<File_filter> filters{{Tr("Grbl 1.1 firmware image"), {"*.hex"}}};
    const Open_choice choice = co_await Ask_files(loop, boxes, filters, "");
    std::optional<Image_firmware> image;
    if (!choice.Paths.empty())
        image = Chosen_image(choice.Paths.front());
    co_return image;
}

} // namespace tamvik
