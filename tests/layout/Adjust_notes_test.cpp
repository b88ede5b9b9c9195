// The merge of overlapping notes and the cardboard kept between repeats, on small crafted
// pieces: the holes they leave, their counts, the report and the playback.
#include "Gcode_slivers.h"
#include "Layout_harness.h"
#include "layout/Adjust_notes.h"
#include "midi/Midi_conversion.h"
#include "tests/support/Debian_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace tamvik;

namespace {

// Lays out small pieces with chosen overlaps and repeats, and compares the holes, the counts, the
// playback and the report with expected values. A test sets the machine, the merge and the gap as
// texts in the harness's record, adds its notes and calls Generate, whose results are then read
// from the harness's state, messages and file text. Gcode_slivers looks at the same result from
// the other side: it searches the G-code for strips of cardboard left too thin. Times are in
// milliseconds.
struct Note_in {
    int Debut, Fin, Key; // Key: a track of the Varnel scale (its note is looked up)
};
// The members stand in the order in which the tests copy them from Hole_record, and the comparison
// covers all three, so whole lists can be compared at once.
struct Hole_out {
    int Debut, Piste, Fin;
    friend bool operator==(const Hole_out &, const Hole_out &) = default;
};

// With the 1.2 mm gap a hole must end 20 ms before the next one on its track: 0 to 300 before a
// repeat at 319 is cut to 299. A note from 0 to 40 before a repeat at 50 would have to end at 30,
// under the 34 ms minimum, so the two become one hole from 0 to 100.
struct Case {
    const char *Name;
    std::vector<Note_in> Notes;
    bool Merge;
    const char *Gap; // mm at 60 mm/s: 1.2 mm is 20 ms, the 2 mm minimum 34 ms
    // A repeat inside a longer note takes over that note's end: 0 to 300 with a repeat from 100 to
    // 200 leaves 0 to 80 and 100 to 300.
    std::vector<Hole_out> Holes;
    // Overlapping counts the notes that touch or overlap another on their track, and Runs the
    // groups they form, so a chain of three gives 3 and 1; both are counted with the merge off
    // too. Shortened counts the notes cut back for the gap, Repeats_merged the repeats joined to
    // the hole before them.
    int Overlapping, Runs, Shortened, Repeats_merged;
};

// GoogleTest finds this function through the type of its argument and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.Name;
}

// clang-format off
const Case Cases[] = {
    {"overlap", {{0, 300, 3}, {200, 500, 3}}, true, "0", {{0, 3, 500}}, 2, 1, 0, 0},
    {"touch", {{0, 300, 3}, {300, 500, 3}}, true, "0", {{0, 3, 500}}, 2, 1, 0, 0},
    {"inside", {{0, 500, 3}, {100, 200, 3}}, true, "0", {{0, 3, 500}}, 2, 1, 0, 0},
    {"chain of three", {{0, 300, 3}, {250, 600, 3}, {550, 900, 3}}, true, "0", {{0, 3, 900}}, 3, 1, 0, 0},
    {"apart by 1 ms", {{0, 300, 3}, {301, 500, 3}}, true, "0", {{0, 3, 300}, {301, 3, 500}}, 0, 0, 0, 0},
    {"other tracks", {{0, 300, 3}, {100, 400, 4}}, true, "0", {{0, 3, 300}, {100, 4, 400}}, 0, 0, 0, 0},
    {"overlap counted, merge off", {{0, 300, 3}, {200, 500, 3}}, false, "0",
     {{0, 3, 300}, {200, 3, 500}}, 2, 1, 0, 0},
    {"gap exactly at the limit", {{0, 300, 3}, {320, 500, 3}}, false, "1.2",
     {{0, 3, 300}, {320, 3, 500}}, 0, 0, 0, 0},
    {"gap 1 ms short", {{0, 300, 3}, {319, 500, 3}}, false, "1.2", {{0, 3, 299}, {319, 3, 500}}, 0, 0, 1, 0},
    {"touching repeat", {{0, 300, 3}, {300, 500, 3}}, false, "1.2", {{0, 3, 280}, {300, 3, 500}}, 2, 1, 1, 0},
    {"shortened to its minimum", {{0, 80, 3}, {88, 100, 3}}, false, "1.2", {{0, 3, 68}, {88, 3, 100}}, 0, 0, 1, 0},
    {"too short to shorten: merged", {{0, 40, 3}, {50, 100, 3}}, false, "1.2", {{0, 3, 100}}, 0, 0, 0, 1},
    {"already shorter than the minimum: merged", {{0, 20, 3}, {25, 100, 3}}, false, "1.2", {{0, 3, 100}}, 0, 0, 0, 1},
    {"a burst of repeats every 4 ms becomes one hole",
     {{0, 12, 3}, {16, 28, 3}, {32, 44, 3}, {48, 60, 3}, {200, 260, 3}}, false, "1.2",
     {{0, 3, 60}, {200, 3, 260}}, 0, 0, 0, 3},
    {"merged, then shortened before the next", {{0, 20, 3}, {25, 100, 3}, {110, 300, 3}}, false, "1.2",
     {{0, 3, 90}, {110, 3, 300}}, 0, 0, 1, 1},
    {"a repeat inside a note runs on to its end", {{0, 300, 3}, {100, 200, 3}}, false, "1.2",
     {{0, 3, 80}, {100, 3, 300}}, 2, 1, 1, 0},
    {"a repeat inside a note, too close to shorten it", {{0, 300, 3}, {20, 200, 3}}, false, "1.2",
     {{0, 3, 300}}, 2, 1, 0, 1},
    {"chain of three kept apart", {{0, 300, 3}, {300, 600, 3}, {600, 900, 3}}, false, "1.2",
     {{0, 3, 280}, {300, 3, 580}, {600, 3, 900}}, 3, 1, 2, 0},
    {"merged, then the gap", {{0, 300, 3}, {200, 500, 3}, {510, 700, 3}}, true, "1.2",
     {{0, 3, 490}, {510, 3, 700}}, 2, 1, 1, 0},
    {"overlap shortened, merge off", {{0, 300, 3}, {200, 500, 3}}, false, "1.2",
     {{0, 3, 180}, {200, 3, 500}}, 2, 1, 1, 0},
};
// clang-format on

struct Adjust_cases : ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Adjust_cases, leave_the_holes_and_the_counts_of_the_case) {
    const Case &c = GetParam();
    Layout_harness h;
    h.Record.Lgponts = "0"; // no bridges: one hole per note
    h.Record.Merge_overlaps = c.Merge ? "1" : "0";
    h.Record.Min_gap = c.Gap;
    // Key is used as an index into Notes_standard, so the number written in a case is also the
    // track expected in its holes.
    for (const Note_in &n : c.Notes)
        h.Note(n.Debut, n.Fin, h.Scale.Notes_standard[static_cast<std::size_t>(n.Key)]);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    std::vector<Hole_out> holes;
    for (const Hole_record &r : h.State.List_GC_Ycroissant)
        holes.push_back({r.Start, r.Piste, r.End});
    // The lengths have a check of their own because the comparison of the lists below only reports
    // true or false.
    EXPECT_EQ(holes.size(), c.Holes.size());
    EXPECT_TRUE(holes == c.Holes);
    const Note_adjustment &a = h.State.Adjustment;
    EXPECT_EQ(std::tie(a.Overlapping, a.Runs, a.Shortened, a.Repeats_merged),
              std::tie(c.Overlapping, c.Runs, c.Shortened, c.Repeats_merged));
    // The playback plays the holes' notes: a NOTE at each start, a NOOF at each end.
    std::vector<Play_event> played;
    for (const Hole_out &o : c.Holes) {
        const int16_t key = h.Scale.Notes_standard[static_cast<std::size_t>(o.Piste)];
        played.push_back({o.Debut, key, true});
        played.push_back({o.Fin, key, false});
    }
    // Holes are listed by their start, but the playback runs in time order. Holes from 0 to 300
    // and from 100 to 400 are pushed as 0, 300, 100, 400 and have to be compared as 0, 100, 300,
    // 400.
    std::sort(played.begin(), played.end());
    EXPECT_TRUE(h.State.Liste_play == played);
    // Without a gap, thin strips are allowed: one case keeps holes that are only 1 ms apart.
    if (Leading_number(c.Gap) > 0) { // what is cut leaves no cardboard thinner than the gap
        EXPECT_TRUE(test::Gcode_slivers(h.File_text(), 3, Leading_number(c.Gap)).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, Adjust_cases, ::testing::ValuesIn(Cases));

// The punch at 60 mm/s: a 3 mm punch is 50 ms, the 1.5 mm bridges 25 ms, the 1.2 mm gap
// 20 ms. A strike opens 50 ms however short its note, and where a long note's last strike,
// which ends at the note's end, would leave a sliver after the strike before it, that strike
// goes against it (against the first strike, the last one moves).
TEST(Adjust_notes, on_the_punch_no_strike_leaves_a_sliver_with_the_gap_on) {
    // Strikes follow each other every 75 ms, the punch and a bridge, and the last one ends with
    // the note. From 0 to 110 the last strike would begin at 60, only 10 ms or 0.6 mm after the
    // first, so it moves to 50. From 0 to 185 the strikes would begin at 0, 75 and 135; the middle
    // one would end 10 ms before the last and moves to 85.
    const struct {
        const char *Name;
        std::vector<Note_in> Notes;
        const char *Gap;
        // A note from 0 to 20 still opens 50 ms. A repeat at 60 would leave 10 ms and is merged,
        // while one at 80 leaves 30 ms and both stay; the hole then keeps the note's own end, 20.
        std::vector<Hole_out> Holes;
        // A note from 0 to 200 with a repeat at 90 is cut to end at 70, which still holds the 50
        // ms punch. It counts once as shortened although it is cut as two strikes, at 0 and at 20.
        int Shortened, Repeats_merged;
    } cases[] = {
        // clang-format off
        {"the last strike 10 ms after the one before", {{0, 110, 3}}, "0", {{0, 3, 50}, {60, 3, 110}}, 0, 0},
        {"the last strike put against it", {{0, 110, 3}}, "1.2", {{0, 3, 50}, {50, 3, 100}}, 0, 0},
        {"the strike before put against the last, the note's end kept", {{0, 185, 3}}, "1.2",
         {{0, 3, 50}, {85, 3, 135}, {135, 3, 185}}, 0, 0},
        {"the last strike over it stays", {{0, 140, 3}}, "1.2", {{0, 3, 50}, {75, 3, 125}, {90, 3, 140}}, 0, 0},
        {"a short note's strike reaching past the gap", {{0, 20, 3}, {60, 100, 3}}, "1.2",
         {{0, 3, 50}, {50, 3, 100}}, 0, 1},
        {"a short note's strike leaving the gap", {{0, 20, 3}, {80, 100, 3}}, "1.2", {{0, 3, 20}, {80, 3, 100}}, 0, 0},
        {"shortened to the punch's length", {{0, 200, 3}, {90, 300, 3}}, "1.2",
         {{0, 3, 50}, {20, 3, 70}, {90, 3, 140}, {165, 3, 215}, {240, 3, 290}, {250, 3, 300}}, 1, 0},
        // clang-format on
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = "Punch";
        h.Record.Min_gap = c.Gap;
        for (const Note_in &n : c.Notes)
            h.Note(n.Debut, n.Fin, h.Scale.Notes_standard[static_cast<std::size_t>(n.Key)]);
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << c.Name;
        std::vector<Hole_out> holes;
        for (const Hole_record &r : h.State.List_GC_Ycroissant)
            holes.push_back({r.Start, r.Piste, r.End});
        EXPECT_TRUE(holes == c.Holes) << c.Name;
        EXPECT_EQ(h.State.Adjustment.Shortened, c.Shortened) << c.Name;
        EXPECT_EQ(h.State.Adjustment.Repeats_merged, c.Repeats_merged) << c.Name;
        // The slivers are measured against 1.2 mm even where the case's own gap is 0. That case
        // must show exactly one, which proves that the search can find a sliver at all.
        EXPECT_EQ(test::Gcode_slivers(h.File_text(), 3, 1.2).size(),
                  Leading_number(c.Gap) > 0 ? 0u : 1u)
            << c.Name;
    }
}

TEST(Adjust_notes, the_report_says_what_the_merge_saved_or_that_it_exists) {
    // The note is read from a scale filled for this purpose, because it is needed before the first
    // harness exists.
    const int key = [] {
        Scale_record s;
        Def_notes_Varnel(s);
        return s.Notes_standard[5];
    }();
    Layout_harness off;
    off.Note(0, 1000, key);
    off.Note(500, 1500, key);
    off.Note(3000, 3100, 200); // on no track: never merged, never counted
    off.Note(3050, 3200, 200);
    ASSERT_EQ(off.Generate().Code, Code_generation::Ok);
    EXPECT_NE(off.Messages.Text.find(
                  "   - 2 notes overlap or touch another of their track: the choice to "
                  "merge overlapping notes would cut them as 1\r\n"),
              std::string::npos);

    Layout_harness on;
    // The same notes are laid out again, so only the merge choice can explain the difference
    // between the two reports.
    on.Liste_tran = off.Liste_tran;
    on.Record.Merge_overlaps = "1";
    ASSERT_EQ(on.Generate().Code, Code_generation::Ok);
    // Bridges of 1.5 mm every 15 mm: 0-1000 and 500-1500 ms are 4 + 4 pieces, 0-1500 six.
    EXPECT_EQ(on.State.List_GC_Ycroissant.size(), 6u);
    EXPECT_GT(on.State.Adjustment.Cut_saved, 0);
    EXPECT_NE(on.Messages.Text.find("   - Overlapping notes merged : 2 notes into 1, "),
              std::string::npos);
    EXPECT_NE(on.Messages.Text.find(" m less cutting\r\n"), std::string::npos);

    Layout_harness punch;
    punch.Liste_tran = off.Liste_tran;
    punch.Record.Type_machine = "Punch";
    punch.Record.Merge_overlaps = "1";
    ASSERT_EQ(punch.Generate().Code, Code_generation::Ok);
    // On the punch the saving is told in strikes, while the laser's report above gives a length of
    // cutting.
    EXPECT_NE(punch.Messages.Text.find(" punch strikes less\r\n"), std::string::npos);
}

TEST(Adjust_notes, a_repeat_merged_is_counted_and_named_in_the_report) {
    Layout_harness h;
    const int key = h.Scale.Notes_standard[7];
    // Three millimetres are 50 ms at 60 mm/s. The repeat at 2040 would need the note before it to
    // end at 1990, before its own start at 2000, so it can only be merged. The same holds for the
    // repeat at 3020.
    h.Record.Min_gap = "3";
    h.Note(1000, 1500, key);
    h.Note(2000, 2030, key);
    h.Note(2040, 2500, key);
    h.Note(3000, 3010, key);
    h.Note(3020, 3500, key);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    EXPECT_NE(
        h.Messages.Text.find("   - Cardboard kept between repeats (3.00 mm) : 0 notes shortened\r\n"
                             "   - 2 notes repeated too fast to keep it: each merged into the hole "
                             "before it, the first E3 on track 7 at 2.040 s\r\n"),
        std::string::npos)
        << h.Messages.Text;
    // Each note is one event, so this drops the last two notes. One merged repeat remains, and the
    // report has to change to its singular wording.
    h.Liste_tran.Events.resize(3);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    EXPECT_NE(h.Messages.Text.find(
                  "   - 1 note repeated too fast to keep it: merged into the hole before "
                  "it, E3 on track 7 at 2.040 s\r\n"),
              std::string::npos);
}

// Debian's pieces, when installed, with the merge and a 1.2 mm gap on either machine: no
// cardboard thinner than the gap is left between two holes of a track in the G-code.
TEST(Adjust_notes, real_pieces_keep_the_gap_everywhere_with_the_choices_on) {
    const std::vector<std::filesystem::path> files = test::Debian_pieces();
    if (files.empty())
        GTEST_SKIP() << "Debian's MIDI pieces are not installed";
    // Both machines are tried because they cut a note differently: the laser leaves bridges in a
    // long hole, the punch makes it from strikes of a fixed length.
    for (const char *machine : {"Laser", "Punch"})
        for (const std::filesystem::path &file : files) {
            SCOPED_TRACE(std::string(machine) + " " + file.string());
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            Layout_harness h;
            Midi_conversion conversion(file.filename().string(), h.Liste_tran);
            // The conversion fills the harness's own note list, so it has to run before Generate.
            Convertit_midi_bytes(conversion, bytes, h.Progress);
            h.Record.Type_machine = machine;
            h.Record.Merge_overlaps = "1";
            h.Record.Min_gap = "1.2";
            ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << h.Messages.Text;
            const std::vector<test::Sliver> slivers = test::Gcode_slivers(h.File_text(), 3, 1.2);
            // The text after the check is only built when the check fails, that is with at least
            // one sliver in the list, so reading the first element is valid there.
            EXPECT_TRUE(slivers.empty())
                << slivers.size() << " slivers, the first at X " << slivers[0].X << " Y "
                << slivers[0].Y << ": " << slivers[0].Mm << " mm";
        }
}
