/*
 * Locates shipped files by building an ordered list of candidate folders from the executable's own
 * folder and returning the first existing match. The folder lists and the lookup are separate, so
 * data and helper programs share one search. Apart from that existence test, paths are worked out
 * as text.
 */
#include "common/Program_data.h"

#include <filesystem>

namespace tamvik {

namespace fs = std::filesystem;

namespace {

// `relative` in the first of `folders` that holds it, or empty.
std::string First_holding(const std::vector<std::string> &folders, const std::string &relative) {
    // `relative` must not start with a slash, or the join would discard the folder. An error from
    // the existence check counts as not found, and a directory matches as well as a file.
    for (const std::string &folder : folders) {
        std::error_code ec;
        const fs::path candidate = fs::path(folder) / relative;
        if (fs::exists(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace

std::vector<std::string> Program_data_folders(const std::string &executable_folder) {
    const fs::path here(executable_folder);
    return {here.string(), (here / Data_folder_from_executable).lexically_normal().string()};
}

std::vector<std::string> Helper_data_folders(const std::string &helper_folder) {
    std::vector<std::string> folders = Program_data_folders(helper_folder);
    // For /opt/t/libexec/tamvik the inherited entry is /opt/t/libexec/share/tamvik; this one adds
    // /opt/t/share/tamvik.
    folders.push_back(
        (fs::path(helper_folder) / Data_folder_from_helper).lexically_normal().string());
    return folders;
}

std::vector<std::string> Program_helper_folders(const std::string &executable_folder) {
    const fs::path here(executable_folder);
    return {here.string(), (here / Helper_folder_from_executable).lexically_normal().string()};
}

std::string Running_executable_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty result passed on as the executable folder makes the searches relative to the
    // working directory.
    return ec ? std::string() : self.parent_path().string();
}

std::string Find_program_data(const std::string &relative, const std::string &executable_folder) {
    return First_holding(Program_data_folders(executable_folder), relative);
}

std::string Find_program_helper(const std::string &name, const std::string &executable_folder) {
    return First_holding(Program_helper_folders(executable_folder), name);
}

} // namespace tamvik
