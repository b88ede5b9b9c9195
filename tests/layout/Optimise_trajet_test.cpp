#include "Layout_harness.h"
#include "layout/Optimise_trajet.h"

using namespace tamvik;

namespace {

Layout_parameters Varnel_laser(int32_t Fourchette_ms) {
    Layout_parameters p;
    Read_parameters(Read_values(Reglages{}), false, p);
    p.Fourchette_ms = Fourchette_ms;
    return p;
}

// The tracks of a cutting order, and the flags as a string of "1" and "0".
std::vector<int> Tracks(const List_GC_Finale_t &final) {
    std::vector<int> tracks;
    for (const Final_hole &h : final)
        tracks.push_back(h.Piste);
    return tracks;
}
std::string Flags(const List_GC_Finale_t &final) {
    std::string flags;
    for (const Final_hole &h : final)
        flags += h.Band_start ? '1' : '0';
    return flags;
}

} // namespace

TEST(Optimise_trajet, sweeps_each_band_from_the_end_nearer_to_where_the_last_one_ended) {
    // The first band ends on track 20; the second band spans the tracks low..high.
    const struct {
        int low, high;
        std::vector<int> second_band;
    } cases[] = {
        {3, 22, {22, 3}},   // 2 is not above 17: down
        {16, 24, {24, 16}}, // a tie goes down too
        {18, 29, {18, 29}}, // 9 is above 2: up
        {5, 50, {5, 50}},   // a 51-track scale orders like any other: 30 above 15, up
    };
    for (const auto &c : cases) {
        const std::vector<Hole_record> holes = {{0, 20, 10},
                                                {1000, static_cast<int16_t>(c.low), 1010},
                                                {1000, static_cast<int16_t>(c.high), 1010}};
        const List_GC_Finale_t final = Optimise_trajet(holes, Varnel_laser(100), nullptr);
        std::vector<int> expected = {20};
        expected.insert(expected.end(), c.second_band.begin(), c.second_band.end());
        EXPECT_EQ(Tracks(final), expected) << c.low << ".." << c.high;
        EXPECT_EQ(Flags(final), "110");
    }
}

TEST(Optimise_trajet, cuts_a_track_backward_when_its_last_hole_is_nearer) {
    // One band: track 4 at 950 ms, then track 5 at 100, 400, 900 is nearer from its end;
    // track 6 is then compared from the hole at 100 ms, so it runs forward.
    const std::vector<Hole_record> holes = {{50, 6, 60},    {100, 5, 110}, {400, 5, 410},
                                            {900, 5, 910},  {950, 4, 960}, {1000, 6, 1010},
                                            {1200, 7, 1210}};
    const List_GC_Finale_t final = Optimise_trajet(holes, Varnel_laser(5000), nullptr);
    std::vector<std::string> texts;
    for (const Final_hole &h : final)
        texts.push_back(Text_of(h));
    EXPECT_EQ(texts, (std::vector<std::string>{"0000950 004 0000960 1", "0000900 005 0000910 0",
                                               "0000400 005 0000410 0", "0000100 005 0000110 0",
                                               "0000050 006 0000060 0", "0001000 006 0001010 0",
                                               "0001200 007 0001210 0"}));
}

TEST(Optimise_trajet, flags_a_band_start_only_when_the_band_before_lies_behind_it) {
    const struct {
        const char *name;
        int32_t Fourchette_ms;
        std::vector<Hole_record> holes;
        std::vector<int> tracks;
        std::string flags;
    } cases[] = {
        // Width 0: each band holds the holes of one start time; up, then down (tie), ...
        {"width 0",
         0,
         {{0, 1, 5}, {0, 3, 5}, {10, 2, 15}, {10, 4, 15}, {20, 0, 25}},
         {1, 3, 4, 2, 0},
         "10101"},
        // A long hole of the first band reaches past the start of the second.
        {"overlap", 100, {{0, 0, 500}, {200, 1, 210}, {600, 2, 610}}, {0, 1, 2}, "101"},
        // A single track is cut forward in time, whichever way the band is swept.
        {"one track", 1000, {{0, 9, 5}, {0, 9, 7}, {300, 9, 310}}, {9, 9, 9}, "100"},
    };
    for (const auto &c : cases) {
        const List_GC_Finale_t final =
            Optimise_trajet(c.holes, Varnel_laser(c.Fourchette_ms), nullptr);
        EXPECT_EQ(Tracks(final), c.tracks) << c.name;
        EXPECT_EQ(Flags(final), c.flags) << c.name;
    }
    EXPECT_TRUE(Optimise_trajet({}, Varnel_laser(100), nullptr).empty());
}
