// The cutting order "shortest": the spanning-tree bound against a plain search over every
// pair, the forward rule and the bands' travel kept on a long piece, the band-start flags,
// and the figures in the report.
#include "Layout_harness.h"
#include "layout/Cutting_order.h"
#include "layout/Recherche_largeur.h"
#include "layout/Shortest_order.h"
#include "layout/Travel_bound.h"
#include "midi/Midi_conversion.h"
#include "tests/support/Debian_pieces.h"
#include "tests/support/Long_piece.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>

using namespace tamvik;

namespace {

// Prim's algorithm over every pair: the tree the bound must equal.
double Tree_by_every_pair(const std::vector<Point_mm> &p) {
    if (p.size() < 2)
        return 0;
    std::vector<double> reach(p.size(), INFINITY);
    std::vector<bool> in(p.size(), false);
    reach[0] = 0;
    double total = 0;
    for (std::size_t step = 0; step < p.size(); ++step) {
        std::size_t next = 0;
        double best = INFINITY;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (!in[i] && reach[i] < best)
                best = reach[i], next = i;
        in[next] = true;
        total += best;
        for (std::size_t i = 0; i < p.size(); ++i)
            reach[i] = std::min(reach[i], std::hypot(p[i].X - p[next].X, p[i].Y - p[next].Y));
    }
    return total;
}

} // namespace

// Points on few tracks (as holes lie), with repeats, equal starts and empty tracks.
TEST(Travel_bound, equals_the_tree_over_every_pair) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        const int tracks = 1 + static_cast<int>(random() % 12);
        const int count = static_cast<int>(random() % 300);
        const double roll = 5.0 + random() % 400;
        std::vector<Point_mm> points;
        for (int i = 0; i < count; ++i)
            points.push_back(
                {4.2 * (random() % tracks) + (seed % 3 == 0 ? 1.5 * (random() % 2) : 0),
                 std::floor(roll * (random() % 1000) / 1000.0 * 10) / 10});
        EXPECT_NEAR(Spanning_tree_mm(points), Tree_by_every_pair(points), 1e-6) << "seed " << seed;
    }
    // Two points exactly on the edge between two cones, where rounding once lost the edge.
    EXPECT_NEAR(Spanning_tree_mm({{33.6, 360}, {46.2, 347.4}}), std::hypot(12.6, 12.6), 1e-9);
    EXPECT_EQ(Spanning_tree_mm({}), 0.0);
    EXPECT_EQ(Spanning_tree_mm({{3, 4}}), 0.0);
}

TEST(Cutting_order, flags_mark_where_everything_cut_before_lies_behind) {
    List_GC_Finale_t order = {{0, 1, 100, false},   {50, 2, 120, false},  {120, 1, 200, false},
                              {300, 3, 400, false}, {250, 1, 260, false}, {400, 2, 500, false}};
    Mark_band_starts(order);
    std::vector<bool> flags;
    for (const Final_hole &h : order)
        flags.push_back(h.Band_start);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true, false, true}));
}

// The long piece opened as the program opens it: the shortest order keeps the forward rule,
// is never longer than the bands, stays above the bound and within 1.15 times it.
TEST(Cutting_order, shortest_is_forward_and_within_its_bound_on_a_long_piece) {
    Layout_harness h;
    bench::Long_piece_shape shape;
    shape.Notes = 6000;
    shape.Minutes = 4;
    shape.Tracks = 8;
    Midi_conversion conversion("long.mid", h.Liste_tran);
    Convertit_midi_bytes(conversion, bench::Long_piece(shape), h.Progress);
    h.Record.Fourchette = "30";
    h.Record.Cutting_order = "shortest";
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    const Travel_figures &t = h.State.Route;
    ASSERT_TRUE(t.Shortest);
    EXPECT_LE(t.Shortest_mm, t.Bands_mm);
    EXPECT_GE(t.Shortest_mm, t.Bound_mm);
    EXPECT_LE(t.Shortest_mm, 1.15 * t.Bound_mm);
    // The writer measures the same travel from the order it writes.
    EXPECT_NEAR(h.State.Distance_totale, t.Shortest_mm, 1e-6 * t.Shortest_mm);

    std::vector<Order_node> starts;
    for (const Final_hole &f : h.State.List_GC_Finale)
        starts.push_back({{}, f.Start, 0});
    EXPECT_TRUE(Cuts_forward(starts, h.State.Parameters.Fourchette_ms));
    // Every hole once: the same holes as the bands cut.
    std::vector<Hole_record> cut;
    for (const Final_hole &f : h.State.List_GC_Finale)
        cut.push_back({f.Start, f.Piste, f.End});
    std::sort(cut.begin(), cut.end());
    EXPECT_TRUE(cut == h.State.List_GC_Ycroissant);
    // The same holes, the same order.
    const std::vector<std::string> order = h.Finale_texts();
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    EXPECT_EQ(h.Finale_texts(), order);

    EXPECT_NE(h.Messages.Text.find("   - Cutting order shortest : travel "), std::string::npos);
    EXPECT_NE(h.Messages.Text.find(" (spanning tree)\r\n   - Estimated time saved by the order : "),
              std::string::npos);
}

// Debian's MIDI pieces, when installed (openttd-openmsx, planetblupi-music-midi), opened with
// the order chosen, at the width the search finds: each cut forward, never longer than its
// bands nor shorter than its bound, and within 1.15 times the bound over them all.
TEST(Cutting_order, shortest_on_real_pieces_is_forward_and_within_its_bound) {
    const std::vector<std::filesystem::path> files = test::Debian_pieces();
    if (files.empty())
        GTEST_SKIP() << "Debian's MIDI pieces are not installed";
    double travel = 0, bound = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Layout_harness h;
        Midi_conversion conversion(file.filename().string(), h.Liste_tran);
        Convertit_midi_bytes(conversion, bytes, h.Progress);
        h.Record.Cutting_order = "shortest";
        Form2 dialog{h.Record,
                     Form2_hooks{{}, {}, {}, [&h] { return h.State.Recherche_en_cours; }}};
        dialog.Form_Load({});
        if (Recherche_largeur(h.Context, dialog).Code != Code_search::Ok ||
            h.Generate().Code != Code_generation::Ok)
            continue;
        const Travel_figures first = h.State.Route;
        EXPECT_LE(first.Shortest_mm, first.Bands_mm);
        EXPECT_GE(first.Shortest_mm, first.Bound_mm);
        std::vector<Order_node> starts;
        for (const Final_hole &f : h.State.List_GC_Finale)
            starts.push_back({{}, f.Start, 0});
        EXPECT_TRUE(Cuts_forward(starts, h.State.Parameters.Fourchette_ms));
        travel += first.Shortest_mm;
        bound += first.Bound_mm;
    }
    EXPECT_LE(travel, 1.15 * bound);
}

// Random holes on few tracks, from none to a few hundred, equal starts among them, ordered
// from their bands-like order by start at widths from none to wider than the piece: the
// order stays forward, cuts every hole once and is never longer.
TEST(Cutting_order, shortest_keeps_every_hole_and_the_forward_rule_at_any_width) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 random(seed);
        const int count = seed <= 6 ? static_cast<int>(seed) - 1 : static_cast<int>(random() % 400);
        const int32_t widths[] = {0, 1, 40, 300, 100000};
        const int32_t width = widths[seed % 5];
        std::vector<Order_node> order;
        for (int i = 0; i < count; ++i) {
            const auto debut = static_cast<int32_t>(random() % 5000 / 10 * 10);
            order.push_back(
                {{4.2 * (random() % 10), debut * 0.06}, debut, static_cast<uint32_t>(i)});
        }
        std::stable_sort(order.begin(), order.end(), [](const Order_node &a, const Order_node &b) {
            return a.Debut < b.Debut;
        });
        std::vector<Order_node> shortest = order;
        Shortest_order(shortest, width);
        EXPECT_TRUE(Cuts_forward(shortest, width)) << "seed " << seed;
        EXPECT_LE(Travel_mm(shortest), Travel_mm(order) + 1e-9) << "seed " << seed;
        std::vector<uint32_t> cut;
        for (const Order_node &n : shortest)
            cut.push_back(n.Index);
        std::sort(cut.begin(), cut.end());
        std::vector<uint32_t> all(static_cast<std::size_t>(count));
        std::iota(all.begin(), all.end(), 0u);
        EXPECT_EQ(cut, all) << "seed " << seed;
    }
}

// A hole cut out of time by more than the width is refused; up to the width it is not.
TEST(Cutting_order, the_forward_rule_allows_going_back_by_the_width_only) {
    std::vector<Order_node> order = {{{}, 100, 0}, {{}, 300, 1}, {{}, 250, 2}, {{}, 400, 3}};
    EXPECT_TRUE(Cuts_forward(order, 50));
    EXPECT_FALSE(Cuts_forward(order, 49));
    // Four holes in a square zigzag, 1 mm apart in time: the order may only fix the
    // zigzag when the width lets it go back.
    std::vector<Order_node> zigzag = {
        {{0, 10}, 0, 0}, {{50, 10}, 0, 1}, {{0, 11}, 1, 2}, {{50, 11}, 1, 3}};
    std::vector<Order_node> fixed = zigzag;
    Shortest_order(fixed, 1);
    EXPECT_LT(Travel_mm(fixed), Travel_mm(zigzag));
    EXPECT_TRUE(Cuts_forward(fixed, 1));
}
