// Debian's MIDI pieces, when installed (packages openttd-openmsx, planetblupi-music-midi):
// the real pieces some tests run the whole road on, skipped where they are absent.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tamvik::test {

// Every ".mid" file of both packages, in name order; none when neither is installed.
inline std::vector<std::filesystem::path> Debian_pieces() {
    std::vector<std::filesystem::path> files;
    for (const char *folder :
         {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"})
        if (std::filesystem::is_directory(folder))
            for (const auto &entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".mid")
                    files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace tamvik::test
