/*
 * Answers setting lookups from a fixed series of INI files, without writing to them. The
 * constructor loads each file as raw text cut into sections; one that cannot be taken marks the
 * store damaged for good, and reads then give the fallback while writes are ignored. A read asks
 * the values written in this run first, then the files in order, turning at most one section per
 * file into keys just before searching it. Reading therefore changes the store's state, and a
 * result can depend on earlier reads.
 */
#include "platform/posix/Ini_settings_store.h"

#include "platform/posix/Posix_paths.h"
#include "platform/posix/Qt_text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvik {

namespace {

constexpr off_t Largest_file = 16 * 1024 * 1024;

std::vector<std::string> Settings_files() {
    const std::string application = "/Tamvik/Tamvik.ini";
    const std::string organization = "/Tamvik.ini";
    const std::string config = Config_home();
    std::vector<std::string> files{Absolute_path(config + application),
                                   Absolute_path(config + organization)};
    const char *variable = std::getenv("XDG_CONFIG_DIRS");
    const std::string list = variable && *variable ? variable : "/etc/xdg";
    std::vector<std::string> folders;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find(':', start);
        // At the last folder `end` is npos and the count overshoots, which substr cuts to the rest
        // of the list.
        folders.push_back(list.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The name is the outer loop, so for folders a and b the order is a/Tamvik/Tamvik.ini,
    // b/Tamvik/Tamvik.ini, a/Tamvik.ini, b/Tamvik.ini; Read takes the first match.
    for (const auto &name : {application, organization})
        for (const auto &folder : folders)
            files.push_back(Absolute_path(folder + name));
    return files;
}

// The normalized "section/key" as QSettings builds it from the two texts.
std::u16string Full_key(const std::string &section, const std::string &key) {
    // An empty section gives "/key", which normalizes to "key", the form [General] entries are
    // stored under.
    return Normalized_key(From_utf8(section + "/" + key));
}

} // namespace

Ini_settings_store::Ini_settings_store() {
    for (auto &path : Settings_files())
        Files_.push_back({path, {}, {}});
    for (File &file : Files_)
        if (!Load(file))
            Damaged_ = true;
}

// False when the file exists and cannot be taken whole, or is cut badly into sections.
bool Ini_settings_store::Load(File &file) {
    const int descriptor = open(file.Path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file or folder that is not there counts as an empty file, not as damage.
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat status {};
    std::string data;
    bool read_whole = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                      status.st_size <= Largest_file;
    if (read_whole) {
        // Read to the end whatever the size said, but never past the limit.
        char buffer[65536];
        for (;;) {
            const ssize_t count = read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                read_whole = count == 0;
                break;
            }
            data.append(buffer, static_cast<std::size_t>(count));
            if (data.size() > static_cast<std::size_t>(Largest_file)) {
                read_whole = false;
                break;
            }
        }
    }
    close(descriptor);
    return read_whole && Split_ini_sections(data, file.Unparsed);
}

// The one section QSettings parses before looking `key` up: for a key with a '/', the
// greatest section name not after it, if the key starts with it; else [General].
void Ini_settings_store::Parse_section_of(File &file, const std::u16string &key) {
    if (file.Unparsed.empty())
        return;
    auto section = file.Unparsed.end();
    if (key.find(u'/') != std::u16string::npos) {
        // With sections "a/" and "a/b/", the key "a/b/c" selects "a/b/": the entry just before the
        // first one greater than the key.
        auto after = file.Unparsed.upper_bound(key);
        if (after == file.Unparsed.begin())
            return;
        --after;
        if (!after->first.empty() && key.starts_with(after->first))
            section = after;
    } else if (file.Unparsed.begin()->first.empty()) {
        section = file.Unparsed.begin();
    }
    if (section == file.Unparsed.end())
        return;
    Parse_ini_section(section->first, section->second, file.Keys);
    // Each section is parsed once; erasing it keeps its text from overwriting, on a later read,
    // keys set since by another section.
    file.Unparsed.erase(section);
}

std::optional<std::string> Ini_settings_store::Read(const std::string &section,
                                                    const std::string &key,
                                                    const std::string &fallback) {
    // The fallback goes through the same conversions as a stored value, UTF-8 to UTF-16 and back.
    const std::string plain_fallback = To_utf8(From_utf8(fallback));
    if (Damaged_)
        return plain_fallback;
    const std::u16string full = Full_key(section, key);
    const Ini_keys::mapped_type *value = nullptr;
    if (auto written = Written_.find(full); written != Written_.end())
        value = &written->second;
    for (auto file = Files_.begin(); !value && file != Files_.end(); ++file) {
        Parse_section_of(*file, full);
        if (auto found = file->Keys.find(full); found != file->Keys.end())
            value = &found->second;
    }
    if (!value)
        return plain_fallback;
    // The key exists but its value has no text form: the caller gets nothing, not the fallback.
    if (!*value)
        return std::nullopt;
    return To_utf8(**value);
}

void Ini_settings_store::Write(const std::string &section, const std::string &key,
                               const std::string &value) {
    if (!Damaged_)
        Written_[Full_key(section, key)] = From_utf8(value);
}

bool Ini_settings_store::Flush() {
    return false;
}

std::string Ini_settings_store::Problem() {
    if (!Damaged_)
        return {};
    return Unreadable_settings_problem(File_name());
}

} // namespace tamvik
