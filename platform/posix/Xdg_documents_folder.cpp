#include "platform/posix/Xdg_documents_folder.h"

#include "platform/posix/Posix_paths.h"
#include "platform/posix/Qt_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace tamvik {

namespace {

// The value of the last line "XDG_<name>_DIR=<value>" naming DOCUMENTS (the name runs to
// the last "_DIR=" of the line), nothing when no line does or the file cannot be read.
std::optional<std::string> User_dirs_value(const std::string &file_name) {
    // Read with the C library: no C++ stream and locale to set up at every start.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(file_name.c_str(), "rb"),
                                                                std::fclose);
    if (!file)
        return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file.get())) > 0;)
        text.append(block, count);
    std::optional<std::string> result;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = To_utf8(From_utf8(line));
        const std::size_t marker = line.rfind("_DIR=");
        if (line.rfind("XDG_", 0) != 0 || marker == std::string::npos || marker < 4 ||
            line.substr(4, marker - 4) != "DOCUMENTS")
            continue;
        std::string value = line.substr(marker + 5);
        if (value.size() > 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = Home_path() + value.substr(5);
        if (value.size() > 1 && value.back() == '/')
            value.pop_back();
        result = value;
    }
    return result;
}

} // namespace

std::string Xdg_documents_folder::Path() {
    std::string path =
        User_dirs_value(Config_home() + "/user-dirs.dirs").value_or(Home_path() + "/Documents");
    if (path.empty())
        path = Home_path();
    // The size test leaves the root "/" whole.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool Xdg_documents_folder::Ensure_folder(const std::string &path) {
    std::error_code error;
    // The result is not used, because it is false for a folder that already exists; the error code
    // and the check below decide. Neither call throws for a file system error.
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path, error);
}

} // namespace tamvik
