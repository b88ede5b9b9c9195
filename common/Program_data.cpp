#include "common/Program_data.h"

#include <filesystem>

namespace tamvik {

namespace fs = std::filesystem;

std::vector<std::string> Program_data_folders(const std::string &executable_folder) {
    const fs::path here(executable_folder);
    return {here.string(), (here / Data_folder_from_executable).lexically_normal().string()};
}

std::string Find_program_data(const std::string &relative, const std::string &executable_folder) {
    for (const std::string &folder : Program_data_folders(executable_folder)) {
        std::error_code ec;
        const fs::path candidate = fs::path(folder) / relative;
        if (fs::exists(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace tamvik
