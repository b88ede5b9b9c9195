/*
 * Builds the user's folders from environment variables, an unset variable counting the same as an
 * empty one. Paths are cleaned purely as text, without looking at the disk, so symbolic links are
 * not resolved.
 */
#include "platform/posix/Posix_paths.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace tamvik {

namespace {

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string Clean_path(const std::string &path) {
    if (path.empty())
        return path;
    const bool absolute = path.front() == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." cancels the last real part. With none left, it is dropped at the root but
            // kept in a relative path: "/../a" gives "/a", while "a/../../b" gives "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        clean += (i ? "/" : "") + parts[i];
    // A relative path that folds away entirely, such as "a/..", becomes "."; an absolute one still
    // has its "/".
    return clean.empty() ? "." : clean;
}

std::string Absolute_path(const std::string &path) {
    if (!path.empty() && path.front() == '/')
        return Clean_path(path);
    std::vector<char> folder(4096);
    // getcwd fails when the current folder was deleted or its path does not fit the buffer; the
    // root then stands in for it.
    const std::string current = getcwd(folder.data(), folder.size()) ? folder.data() : "/";
    return Clean_path(current + "/" + path);
}

std::string Home_path() {
    const std::string home = Variable("HOME");
    return home.empty() ? "/" : Clean_path(home);
}

std::string Config_home() {
    const std::string config = Variable("XDG_CONFIG_HOME");
    return config.empty() ? Home_path() + "/.config" : config;
}

// The XDG base folders are absolute paths; a relative one is ignored.
static std::string Xdg_folder(const char *name, const char *below_home) {
    const std::string folder = Variable(name);
    return folder.starts_with("/") ? Clean_path(folder) : Home_path() + below_home;
}

std::string Cache_home() {
    return Xdg_folder("XDG_CACHE_HOME", "/.cache");
}

std::string Data_home() {
    return Xdg_folder("XDG_DATA_HOME", "/.local/share");
}

} // namespace tamvik
