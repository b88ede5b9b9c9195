// Writes the seed corpora of fuzz_scale and fuzz_resume into a folder: a few valid files
// and the edge cases their readers meet (comments, commas, long counts, bad numbers).
#ifndef TAMVIK_SEEDS_SCALE
#include "opening/Fichier_reprise.h"
#include "opening/Roll_fingerprint.h"
#endif

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "Usage: seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<const char *, std::string>> seeds = {
#ifdef TAMVIK_SEEDS_SCALE
        {"example", "// my scale\r\n60 // speed\r\n120\r\n6.5\r\n4.5\r\n150\r\n 3 // "
                    "tracks\r\n60\r\n62\r\n64\r\n"},
        {"commas", "60\r\n120\r\n6,5\r\n4,5\r\n150,5\r\n 2\r\n60.5\r\n61.5\r\n"},
        {"long_count", "60\r\n120\r\n6.5\r\n4.5\r\n150\r\n 55\r\n60\r\n"},
        {"zero_width", "60\r\n0\r\n6.5\r\n4.5\r\n150\r\n 1\r\n60\r\n"},
        {"huge", "1e308\r\n1e-300\r\n-1e308\r\n1e400\r\n 51\r\n 51.9\r\n99999999\r\n"},
        {"lf_only", "60\n120\n6.5\n4.5\n150\n 1\n60\n"},
#else
        {"resume", "/music/song.mid\r\n5000\r\n40.5\r\n33\r\n"},
        {"comma", "/music/song.mid\r\n5000,25\r\n40,5\r\n33\r\n"},
        {"negative", "song.mid\r\n-1\r\n2\r\n7\r\n"},
        {"short", "song.mid\r\n100\r\n"},
        {"words", "song.mid\r\nnan\r\ninf\r\n1e308\r\n"},
#endif
    };
    for (const auto &[name, text] : seeds)
        std::ofstream(folder / name, std::ios::binary) << text;
#ifndef TAMVIK_SEEDS_SCALE
    // A whole resume file of the present kind, its seal right, as the punch job writes it.
    tamvik::Resume_point point;
    point.Hole = 5;
    point.Nb_holes = 40;
    point.Marque_fin = 9000;
    point.Midi_fingerprint = "120 0123456789abcdef";
    point.Holes_fingerprint = "fedcba9876543210";
    for (std::string_view key : tamvik::Fingerprint_keys())
        point.Reglages.emplace_back(key, "6.3");
    const std::string problem = tamvik::Ecrit_reprise((folder / "sealed").string(), point, "7");
    if (!problem.empty())
        std::cerr << problem << "\n";
#endif
    return 0;
}
