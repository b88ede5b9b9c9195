/*
 * Checks the search for the optimizing width, which runs trial generations, compares their travel
 * and writes the chosen width to the settings and the dialog. The harness hooks Redessine to note
 * the width of each trial and, when a test asks for it, to put a made-up travel in place of the
 * measured one. The choice can thus be tested apart from the real layout. Events and the Distance
 * function must be set before the search starts.
 */
#include "Layout_harness.h"
#include "layout/Recherche_largeur.h"

#include <cmath>

using namespace tamvik;

namespace {

// The settings dialog wired as the main window wires it.
struct Search_harness : Layout_harness {
    // Counts the calls of the dialog's width hook, which the search must leave at 0.
    int Fourchette_changes = 0;
    std::vector<int> Candidates;         // widths (mm) of the trial generations, in order
    std::function<double(int)> Distance; // replaces the measured travel when set

    Search_harness() : Layout_harness(Form2_hooks{{}, [this] { ++Fourchette_changes; }, {}, {}}) {
        Dialog.Form_Load({});
        Context.Redessine = [this](Mode_generation mode) {
            // Full generations run through the same hook and would otherwise add widths that the
            // search never tried.
            if (mode != Mode_generation::Width_trial)
                return;
            // Turns the width back from ms to mm. Rounding is needed because the ms value is
            // already rounded: 47 mm is 783 ms, which gives 46.98 and must read as 47.
            const int w = static_cast<int>(std::lround(State.Parameters.Fourchette_ms *
                                                       State.Parameters.Vitesse_carton / 1000));
            Candidates.push_back(w);
            // Overwrites the travel in State, where the search reads it; an empty function leaves
            // the measured value.
            if (Distance)
                State.Distance_totale = Distance(w);
        };
    }
};

} // namespace

TEST(Recherche_largeur, keeps_the_width_of_the_shortest_travel_around_the_quarter_note) {
    // A tempo of 500000 microseconds is 500 ms, or 30 mm of roll; 300000 gives 18 mm. The floor of
    // 20 applies to a width found by the search, not to the quarter note it falls back to: 13 is
    // refused but 18 is kept. A travel of 20000 mm is above the 10 m limit, so no trial can win.
    const struct {
        const char *name;
        int tempo; // the quarter note's length on the roll at 60 mm/s is the first candidate
        std::function<double(int)> distance;
        int64_t result;
    } cases[] = {
        {"no improvement keeps the quarter note", 500000, nullptr, 30},
        {"a wider width that shortens the travel wins", 500000,
         [](int w) { return w == 45 ? 50.0 : 100.0; }, 45},
        {"the fine steps follow the first improvement", 500000,
         [](int w) { return w == 45   ? 50.0
                            : w == 47 ? 40.0
                                      : 100.0; }, 47},
        {"a best width below 20 falls back to the quarter note", 300000,
         [](int w) { return w == 13 ? 50.0 : 100.0; }, 18},
        {"nothing below 10 m keeps the quarter note", 500000, [](int) { return 20000.0; }, 30},
    };
    for (const auto &c : cases) {
        Search_harness h;
        h.Distance = c.distance;
        h.Tempo(c.tempo);
        h.Note(1000, 1200, 50);
        h.Note(1100, 1300, 60);
        const Search_result result = Recherche_largeur(h.Context, h.Dialog);
        EXPECT_EQ(result.Code, Code_search::Ok) << c.name;
        ASSERT_EQ(h.Candidates.size(), 13u) << c.name;
        EXPECT_EQ(h.Candidates.front(), Mm_on_roll(c.tempo / 1000, 60)) << c.name;
        EXPECT_EQ(result.Width, c.result) << c.name;
        const std::string text = std::to_string(c.result);
        EXPECT_EQ(h.Record.Fourchette, text) << c.name;
        EXPECT_EQ(h.Dialog.Inputs().Fourchette, text) << c.name;
        // Written in search mode: no regeneration was started, no file, no report.
        EXPECT_EQ(h.Fourchette_changes, 0) << c.name;
        EXPECT_FALSE(h.State.Recherche_en_cours);
        EXPECT_FALSE(std::filesystem::exists(h.Context.Gcode_folder)) << c.name;
        EXPECT_EQ(h.Messages.Text, "Seeking for best optimizing width \r\n") << c.name;
        EXPECT_EQ(h.Progress.Value, 13);
        // The full generation that follows reads the new width.
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        // The width goes back to ms at 60 mm/s: 30 mm gives 500 and 45 mm gives 750.
        EXPECT_EQ(h.State.Parameters.Fourchette_ms, Round_to_int32(c.result * 1000.0 / 60));
    }
}

TEST(Recherche_largeur, on_a_small_piece_the_kept_width_travels_no_more_than_the_quarter_note) {
    Search_harness h;
    h.Tempo(500000); // a quarter note is 30 mm long on the roll
    // Low and high keys alternate, so the head has to cross the roll often and the band width
    // affects the travel.
    const int keys[] = {57, 86, 60, 84, 48, 81, 62, 79};
    for (int k = 0; k < 40; ++k)
        h.Note(170 * k, 170 * k + 120, keys[k % 8]);
    const Search_result result = Recherche_largeur(h.Context, h.Dialog);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    // Saved now because the next generation overwrites Distance_totale.
    const double kept = h.State.Distance_totale;
    h.Dialog.Fourchette_Change("30");
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    EXPECT_LE(kept, h.State.Distance_totale) << "kept " << result.Width;
    EXPECT_NE(result.Width, 30) << "the piece should gain from another width";
    EXPECT_GE(result.Width, 20);
}

TEST(Recherche_largeur, trials_lay_out_only_the_first_hundred_event_lines_quietly) {
    Search_harness h;
    h.Tempo(500000);
    for (int k = 0; k < 60; ++k) // lines 2 to 121: the 50th note's NOOF is line 101
        h.Note(100 * k, 100 * k + 50, 50);
    std::vector<std::size_t> holes;
    // A copy of the harness's hook, taken before it is replaced, so that the new one can call it
    // without calling itself.
    auto record = h.Context.Redessine;
    h.Context.Redessine = [&](Mode_generation mode) {
        record(mode);
        holes.push_back(h.State.List_GC_Ycroissant.size());
    };
    Recherche_largeur(h.Context, h.Dialog);
    EXPECT_EQ(holes, std::vector<std::size_t>(13, 49));
    EXPECT_EQ(h.Progress.Redraws, 1); // the search's own gauge only
    EXPECT_GT(h.State.Distance_totale, 0);
}

TEST(Recherche_largeur, a_roll_speed_of_zero_keeps_the_current_width) {
    Search_harness h;
    h.Record.Vitcarton = "0";
    h.Tempo(500000);
    h.Note(1000, 1200, 50);
    const Search_result result = Recherche_largeur(h.Context, h.Dialog);
    EXPECT_EQ(result.Code, Code_search::Zero_speed);
    // The default width is left as it was, and no trial ran.
    EXPECT_EQ(h.Record.Fourchette, "7");
    EXPECT_TRUE(h.Candidates.empty());
    EXPECT_FALSE(h.State.Recherche_en_cours);
    EXPECT_EQ(h.Messages.Text,
              "Optimizing width kept at 7: Roll speed (Vitcarton) is \"0\": it must be a number "
              "from 1 to 1000 mm/s\r\n");
}
