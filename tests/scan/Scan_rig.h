// A piece laid out on a scale as the program lays it out, its book drawn by Book_render, and
// the notes the book truly holds, to set what the scan reads against.
#pragma once

#include "../layout/Layout_harness.h"
#include "Book_render.h"
#include "midi/Midi_conversion.h"
#include "scales/Personal_scales.h"
#include "scan/Book_scale.h"
#include "scan/Scan_book.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace tamvik::test {

// A note as the book shows it: its track and its hole's extent along, in mm.
struct Book_note {
    int Piste = 0;
    double Start = 0, End = 0;
};

struct Scan_rig : Layout_harness {
    explicit Scan_rig(const std::string &scale = Varnel_name, bool laser = true) {
        Record.Type_machine = laser ? "Laser" : "Punch";
        Dialog.Standard_Change(scale);
        Applique_standard("", Dialog, Record, Scale, Messages, ".");
    }

    void Load(const std::vector<uint8_t> &midi) {
        Liste_tran = {};
        Midi_conversion conversion(Piece.Fichier_midi, Liste_tran);
        Convertit_midi_bytes(conversion, midi, Progress);
        EXPECT_EQ(conversion.Code_erreur_midi, 0) << conversion.Erreur_midi;
    }
    void Load_file(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        Load(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }

    Roll_geometry Book() {
        EXPECT_EQ(Generate().Code, Code_generation::Ok);
        return Roll_geometry_of({Liste_tran, State, Record, Scale, Piece});
    }
    Book_scale Scale_read() const {
        return Book_scale_of(Record.Standard, Read_values(Record), Scale);
    }

    // Every note's hole, from its start to its end (a punched note at least one strike long),
    // notes that touch on one track made one, as the cardboard shows them; up to `longueur`.
    std::vector<Book_note> Truth(const Roll_geometry &roll, double longueur = 1e300) const {
        const Reglages_values v = Read_values(Record);
        std::vector<Book_note> notes;
        for (const Rectangle_mm &r : roll.Whole_holes) {
            const double x = (r.X1 + r.X2) / 2;
            int track = 0;
            for (size_t t = 0; t < roll.Axes.size(); ++t)
                if (std::abs(roll.Axes[t] - x) <
                    std::abs(roll.Axes[static_cast<size_t>(track)] - x))
                    track = static_cast<int>(t);
            notes.push_back({track, r.Y1, v.Laser ? r.Y2 : std::max(r.Y2, r.Y1 + v.L_poincon)});
        }
        std::sort(notes.begin(), notes.end(), [](const Book_note &a, const Book_note &b) {
            return std::tie(a.Piste, a.Start) < std::tie(b.Piste, b.Start);
        });
        std::vector<Book_note> merged;
        for (const Book_note &n : notes)
            if (!merged.empty() && merged.back().Piste == n.Piste &&
                n.Start <= merged.back().End + 0.05)
                merged.back().End = std::max(merged.back().End, n.End);
            else
                merged.push_back(n);
        std::erase_if(merged, [&](const Book_note &n) { return n.End > longueur - 1; });
        return merged;
    }
};

// How the scan's notes meet the book's: found with their start and length within 1 mm, and
// notes made of what is no note (none of the book's overlaps them).
struct Scan_score {
    int Notes = 0, Found = 0, False_reads = 0, Read_count = 0;
    double Part_found() const { return Notes ? static_cast<double>(Found) / Notes : 0; }
    double False_part() const {
        return Read_count ? static_cast<double>(False_reads) / Read_count : 0;
    }
};

// The scan's notes that end past `longueur` (cut where the drawing ends) are not counted.
inline Scan_score Score(const std::vector<Book_note> &truth, const std::vector<Scan_note> &read,
                        double longueur = 1e300) {
    Scan_score s;
    s.Notes = static_cast<int>(truth.size());
    for (const Book_note &t : truth)
        if (std::any_of(read.begin(), read.end(), [&](const Scan_note &n) {
                return n.Piste == t.Piste && std::abs(n.Start - t.Start) <= 1 &&
                       std::abs((n.End - n.Start) - (t.End - t.Start)) <= 1;
            }))
            ++s.Found;
    for (const Scan_note &n : read) {
        if (n.End > longueur - 2)
            continue;
        ++s.Read_count;
        if (std::none_of(truth.begin(), truth.end(), [&](const Book_note &t) {
                return t.Piste == n.Piste && t.Start < n.End && n.Start < t.End;
            }))
            ++s.False_reads;
    }
    return s;
}

} // namespace tamvik::test
