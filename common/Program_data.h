// Where the program finds the files it ships with (the uploader folder, the demo piece, its
// helper programs): next to its executable, then in the data or helper folder of the build
// tree or the installed prefix.
#pragma once

#include <string>
#include <vector>

namespace tamvik {

// The data folder beside the executables, as installed (prefix/bin -> prefix/share/tamvik)
// and as mirrored in the build tree by the install rules.
inline constexpr const char *Data_folder_from_executable = "../share/tamvik";

// The folder of the helper programs an executable starts, as installed (prefix/bin ->
// prefix/libexec/tamvik); in the build tree the helpers sit beside the executables.
inline constexpr const char *Helper_folder_from_executable = "../libexec/tamvik";

// The folders searched, in order, for the data of an executable living in
// `executable_folder`: that folder itself, then its data folder.
std::vector<std::string> Program_data_folders(const std::string &executable_folder);

// The full path of `relative` (e.g. "Tamvik_uploader/Binaire/Tamvik_grblUpload.hex") in
// the first folder of Program_data_folders that holds it; empty when none does.
std::string Find_program_data(const std::string &relative, const std::string &executable_folder);

// The data folder as installed, seen from the helper folder (prefix/libexec/tamvik ->
// prefix/share/tamvik).
inline constexpr const char *Data_folder_from_helper = "../../share/tamvik";

// The folders searched, in order, for the data of a helper program living in
// `helper_folder`: those of an executable there (in the build tree the helpers sit beside
// the executables), then the data folder as installed.
std::vector<std::string> Helper_data_folders(const std::string &helper_folder);

// The folders searched, in order, for a helper program of an executable living in
// `executable_folder`: that folder itself, then its helper folder.
std::vector<std::string> Program_helper_folders(const std::string &executable_folder);

// The full path of the helper program `name` in the first of Program_helper_folders that
// holds it; empty when none does.
std::string Find_program_helper(const std::string &name, const std::string &executable_folder);

// The folder of the running executable (from /proc/self/exe); empty when unknown.
std::string Running_executable_folder();

} // namespace tamvik
