/*
 * Finds, probes and clears the places where a MIDI file's resume file may lie. Places_reprise
 * gives the two candidate paths, and the search for a free place, the look-up and the clearing
 * walk that list in its order. Nothing is remembered between calls: the paths are worked out again
 * from the name and the environment.
 */
#include "opening/Place_reprise.h"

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
bool Peut_ecrire(const std::filesystem::path &folder, std::string &why) {
    // mkstemp writes the name it chose over the six X's, so the text must be writable; the unlink
    // below needs that name.
    std::string probe = (folder / ".tamvik-probe.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

std::string Dossier_etat_reprises() {
    const char *state = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is passed over: the folder must not depend on the working
    // directory.
    if (state && *state == '/')
        return (std::filesystem::path(state) / "tamvik").string();
    const char *home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : "/") / ".local/state/tamvik").string();
}

std::vector<std::string> Places_reprise(const std::string &Fichier_midi) {
    Content_hash hash;
    hash.Add(Fichier_midi);
    const std::string name = std::filesystem::path(Fichier_midi).filename().string();
    return {Fichier_midi + ".rep", (std::filesystem::path(Dossier_etat_reprises()) /
                                    (name + "." + hash.Text().substr(0, 8) + ".rep"))
                                       .string()};
}

std::string Place_libre_reprise(const std::string &Fichier_midi, std::string &why) {
    why.clear();
    const std::vector<std::string> places = Places_reprise(Fichier_midi);
    for (const std::string &place : places) {
        const std::filesystem::path folder = std::filesystem::path(place).parent_path();
        std::error_code made;
        // `made` is not looked at: when the folder could not be made, the probe below fails and
        // gives the reason.
        if (place != places.front()) // the piece's own folder is never made
            std::filesystem::create_directories(folder, made);
        std::string reason;
        if (Peut_ecrire(folder, reason))
            return place;
        why += (why.empty() ? "" : "; ") + folder.string() + ": " + reason;
    }
    return {};
}

std::string Reprise_existante(const std::string &Fichier_midi) {
    for (const std::string &place : Places_reprise(Fichier_midi)) {
        std::error_code ignored;
        // An error in the look-up counts as no file here, and the next place is tried.
        if (std::filesystem::is_regular_file(place, ignored))
            return place;
    }
    return {};
}

void Efface_reprises(const std::string &Fichier_midi, const std::string &sauf) {
    for (const std::string &place : Places_reprise(Fichier_midi)) {
        std::error_code ignored;
        // Compared as text, so `sauf` must be spelt as Places_reprise gives it; an empty one
        // matches neither place, and both files go.
        if (place != sauf)
            std::filesystem::remove(place, ignored);
    }
}

} // namespace tamvik
