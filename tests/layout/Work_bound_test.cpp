#include "Layout_harness.h"
#include "layout/Place_trous.h"
#include "layout/Recherche_largeur.h"
#include "layout/Work_bound.h"

#include <chrono>

using namespace tamvik;

namespace {

constexpr int Long_duration = 9'000'000; // 2.5 hours in ms

// 35 notes held 2.5 hours, one on each key from 48 up (the 315-byte piece).
void Long_notes(Layout_harness &h) {
    for (int k = 0; k < 35; ++k)
        h.Note(0, Long_duration, 48 + k);
}

} // namespace

// Settings each in range that would lay out hundreds of millions of holes are refused
// before the layout starts, naming the piece's length and the settings that cut it so.
TEST(Work_bound, settings_that_cut_a_long_piece_too_fine_are_refused_before_the_layout) {
    const struct {
        const char *machine, *Vitcarton, *L_poincon, *Lgponts, *Dist_ponts;
        std::string reglages;
    } cases[] = {
        {"Punch", "1000", "0.1", "0", "15",
         "roll speed (Vitcarton) 1000 mm/s, punch size in Y direction (L_poincon) 0.1 mm"},
        {"Laser", "1000", "3", "0.000001", "1",
         "roll speed (Vitcarton) 1000 mm/s, bridges spacing (Dist_ponts) 1 mm and bridges length "
         "(Lgponts) 0.000001 mm"},
        {"Punch", "1000", "3", "1.5", "15",
         "roll speed (Vitcarton) 1000 mm/s, punch size in Y direction (L_poincon) 3 mm"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = c.machine;
        h.Record.Vitcarton = c.Vitcarton;
        h.Record.L_poincon = c.L_poincon;
        h.Record.Lgponts = c.Lgponts;
        h.Record.Dist_ponts = c.Dist_ponts;
        h.State.Punch_button_enabled = true;
        h.State.List_GC_Finale = {{0, 1, 10, true}}; // a previous piece's roll
        Long_notes(h);
        const auto start = std::chrono::steady_clock::now();
        const Generation_result result = h.Generate();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.machine;
        EXPECT_EQ(result.Code, Code_generation::Work_too_large) << c.machine;
        EXPECT_NE(result.Message.find("more than the 10000000 a generation lays out: 35 notes over "
                                      "02:30:00 with " +
                                      c.reglages + "; no G-code generated"),
                  std::string::npos)
            << result.Message;
        EXPECT_EQ(h.Messages.Text, result.Message + "\r\n");
        EXPECT_FALSE(h.State.Punch_button_enabled);
        EXPECT_TRUE(h.State.Gcode_file.empty());
        EXPECT_TRUE(h.State.List_GC_Finale.empty());
        EXPECT_FALSE(std::filesystem::exists(h.Context.Gcode_folder));
    }
}

// The width search's trials go through the same bound: the search ends at once and keeps
// the quarter note's width, and the full generation is refused with the reason.
TEST(Work_bound, the_width_search_shares_the_bound) {
    Layout_harness h;
    h.Record.Type_machine = "Punch";
    h.Record.Vitcarton = "1000";
    h.Record.L_poincon = "0.1";
    Long_notes(h);
    Form2 dialog{h.Record, Form2_hooks{{}, {}, {}, [&h] { return h.State.Recherche_en_cours; }}};
    dialog.Form_Load({});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Recherche_largeur(h.Context, dialog).Code, Code_search::Ok);
    EXPECT_EQ(h.Generate().Code, Code_generation::Work_too_large);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The count read before the layout is the layout's own, give or take one hole a note.
TEST(Work_bound, the_count_before_the_layout_matches_the_layout) {
    const struct {
        const char *machine, *Vitcarton, *L_poincon, *Lgponts, *Dist_ponts;
    } cases[] = {
        {"Laser", "60", "3", "1.5", "15"},    {"Laser", "60", "3", "0", "15"},
        {"Laser", "1000", "3", "0.001", "1"}, {"Laser", "7.3", "3", "2.2", "3.1"},
        {"Punch", "60", "3", "1.5", "15"},    {"Punch", "1000", "0.1", "0", "15"},
        {"Punch", "13", "0.7", "0.3", "15"},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = c.machine;
        h.Record.Vitcarton = c.Vitcarton;
        h.Record.L_poincon = c.L_poincon;
        h.Record.Lgponts = c.Lgponts;
        h.Record.Dist_ponts = c.Dist_ponts;
        const int durations[] = {1, 20, 49, 50, 51, 250, 251, 999, 1000, 4321, 60000};
        for (int k = 0; k < 11; ++k)
            h.Note(1000 * k, 1000 * k + durations[k], 50 + k % 3);
        h.Note(0, 500, 200); // on no track: no hole
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok) << c.machine;
        const Reglages_values v = Read_values(h.Record);
        Played_keys play;
        const auto notes = Notes_list(h.Liste_tran, All_lines, play, v);
        const double count =
            Count_holes(notes, !(v.Laser && v.Lgponts == 0), h.State.Parameters, v, h.Scale);
        const double laid_out = static_cast<double>(h.State.List_GC_Ycroissant.size());
        EXPECT_LE(std::abs(count - laid_out), 11)
            << c.machine << " " << c.Vitcarton << " " << c.Lgponts;
    }
}
