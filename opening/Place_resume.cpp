/*
 * Works out where a piece's resume file may be kept, and tests, finds or removes it there.
 * Resume_places sets the order; Ecrit_reprise writes to the first place that takes the text, then
 * has Clear_resumes drop the other. Of the functions here, only Free_resume_place makes the state
 * folder.
 */
#include "opening/Place_resume.h"

#include "common/Content_hash.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace tamvik {

namespace {

// Makes and removes an empty file in `folder`: false, with the system's reason, when the
// folder cannot take one.
bool Can_write(const std::filesystem::path &folder, std::string &why) {
    std::string probe = (folder / ".tamvik-probe.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // Read at once, before another call can change errno.
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

std::string Resume_state_folder() {
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return (std::filesystem::path(state) / "tamvik").string();
    const char *home = std::getenv("HOME");
    // With HOME unset or empty this gives /.local/state/tamvik.
    return (std::filesystem::path(home && *home ? home : "/") / ".local/state/tamvik").string();
}

std::vector<std::string> Resume_places(const std::string &Fichier_midi) {
    Content_hash hash;
    // The path is hashed as it is spelt, so a relative and an absolute name of one piece lead to
    // different state files.
    hash.Add(Fichier_midi);
    const std::string name = std::filesystem::path(Fichier_midi).filename().string();
    return {Fichier_midi + ".rep", (std::filesystem::path(Resume_state_folder()) /
                                    (name + "." + hash.Text().substr(0, 8) + ".rep"))
                                       .string()};
}

std::string Free_resume_place(const std::string &Fichier_midi, std::string &why) {
    why.clear();
    const std::vector<std::string> places = Resume_places(Fichier_midi);
    for (const std::string &place : places) {
        // A bare name such as song.mid has an empty parent: the probe then lands in the working
        // directory, where song.mid.rep would go too.
        const std::filesystem::path folder = std::filesystem::path(place).parent_path();
        std::error_code made;
        if (place != places.front()) // the piece's own folder is never made
            std::filesystem::create_directories(folder, made);
        std::string reason;
        if (Can_write(folder, reason))
            return place;
        // The first place's reason stays even when the second succeeds, so the returned text, not
        // `why`, tells whether a place was found.
        why += (why.empty() ? "" : "; ") + folder.string() + ": " + reason;
    }
    return {};
}

std::string Existing_resume(const std::string &Fichier_midi) {
    for (const std::string &place : Resume_places(Fichier_midi)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(place, ignored))
            return place;
    }
    return {};
}

void Clear_resumes(const std::string &Fichier_midi, const std::string &except) {
    for (const std::string &place : Resume_places(Fichier_midi)) {
        // A file that is missing or cannot be removed is passed over in silence, and the loop goes
        // on.
        std::error_code ignored;
        if (place != except)
            std::filesystem::remove(place, ignored);
    }
}

} // namespace tamvik
