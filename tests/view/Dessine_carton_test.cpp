/*
 * Checks how a list of holes is turned into drawing calls on five strips that together show a
 * paper roll. Each test fills a fixture with holes, marks and a zoom, runs the redraw, and reads
 * the rectangles and lines back from recording surfaces, picked by kind and colour. Hole times are
 * in milliseconds and the roll runs at 60 mm/s, so at zoom 3 a time of 1000 lies 60 mm along and
 * is drawn at x = 180. The view's arrays are indexed by strip number, from 1, while the fixture's
 * Strips begin at 0.
 */
#include "View_fixture.h"

#include "view/Roll_colours.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tamvik;
using namespace tamvik::test;
using Kind = Fake_surface::Kind;

namespace {

// A hole's expected place, written out as numbers so that the test does not repeat the arithmetic
// it checks. Y counts downwards from the top, so Y1, the edge nearer the roll's origin, is larger
// than Y2.
struct Hole_case {
    const char *Name;
    std::function<void(View_fixture &)> Setup;
    Final_hole Hole;
    double X1, Y1, X2, Y2;     // filled rectangle in strip 1
    // For the laser this is the hole's starting corner (X1, Y1), for the punch the centre of the
    // rectangle: 184.5 is midway between 180 and 189.
    double Travel_x, Travel_y; // end of the first travel line, which starts at (0, 0)
};

} // namespace

TEST(Dessine_carton, places_a_hole_and_the_first_travel_line_for_each_machine_and_scale) {
    // The two bass cases share an axis: the laser rectangle from 389.74 to 376.24 and the narrower
    // punch one from 387.04 to 378.94 are both centred on 382.99. A change in width must not shift
    // the track.
    const Hole_case cases[] = {
        {"laser Varnel",
         [](View_fixture &) {},
         {1000, 2, 2000, true},
         180,
         360.4,
         360,
         351.4,
         180,
         360.4},
        {"punch Varnel",
         [](View_fixture &f) { f.Punch(); },
         {1000, 2, 1050, true},
         180,
         360.4,
         189,
         351.4,
         184.5,
         355.9},
        {"laser Kestrow bass",
         [](View_fixture &f) { f.Kestrow("5"); },
         {0, 0, 1000, true},
         0,
         389.74,
         180,
         376.24,
         0,
         389.74},
        {"laser Kestrow track 4",
         [](View_fixture &f) { f.Kestrow("5"); },
         {0, 4, 1000, true},
         0,
         324.67,
         180,
         316.57,
         0,
         324.67},
        {"punch Kestrow bass ignores the bass width",
         [](View_fixture &f) { f.Punch(), f.Kestrow("5"); },
         {0, 0, 50, true},
         0,
         387.04,
         9,
         378.94,
         4.5,
         382.99},
    };
    for (const Hole_case &c : cases) {
        SCOPED_TRACE(c.Name);
        View_fixture f;
        c.Setup(f);
        f.Holes = {c.Hole};
        f.Draw();
        const auto fills = f.Fills(1);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NEAR(fills[0].X1, c.X1, 1e-9);
        EXPECT_NEAR(fills[0].Y1, c.Y1, 1e-9);
        EXPECT_NEAR(fills[0].X2, c.X2, 1e-9);
        EXPECT_NEAR(fills[0].Y2, c.Y2, 1e-9);
        EXPECT_EQ(fills[0].Paint, Hole_colour);
        const auto outline = f.Strips[0].Of_kind(Kind::Outlined_rectangle);
        ASSERT_EQ(outline.size(), 1u);
        EXPECT_EQ(outline[0].Paint, Contour_colour);
        EXPECT_NEAR(outline[0].X2, c.X2, 1e-9);
        const auto travel = f.Lines(1, Travel_colour);
        ASSERT_EQ(travel.size(), 1u);
        EXPECT_EQ(travel[0].X1, 0);
        EXPECT_EQ(travel[0].Y1, 400); // the roll's (0, 0) is the bottom-left corner
        EXPECT_NEAR(travel[0].X2, c.Travel_x, 1e-9);
        EXPECT_NEAR(travel[0].Y2, c.Travel_y, 1e-9);
        // The hole fits in strip 1, so each other strip has received nothing but its clearing.
        for (int k = 2; k <= 5; ++k)
            EXPECT_EQ(f.Strips[static_cast<std::size_t>(k - 1)].Calls.size(), 1u) << "strip " << k;
    }
}

TEST(Dessine_carton, strip_length_follows_the_zoom_and_an_empty_list_only_clears) {
    // Lengths are in millimetres of roll, so they shrink as the zoom grows: 16184 mm at zoom 1,
    // but 5261 at zoom 3, which is 15783 drawn units.
    const std::pair<double, int> cases[] = {{3, 5261}, {4.28, 3628}, {1, 16184}};
    for (auto [zoom, length] : cases) {
        View_fixture f;
        f.View.Facteur_zoom = zoom;
        f.View.Debut_panneau[3] = 77; // left over from an earlier redraw
        f.Draw();
        EXPECT_EQ(f.View.Longueur_panneau, length) << zoom;
        for (const Fake_surface &strip : f.Strips) {
            ASSERT_EQ(strip.Calls.size(), 1u);
            EXPECT_EQ(strip.Calls[0].What, Kind::Clear);
            EXPECT_EQ(strip.Calls[0].Paint, Background_colour);
        }
        // Includes strip 3, whose start was set to 77 above: a redraw has to reset the starts even
        // when there is nothing to place.
        for (int k = 2; k <= 5; ++k)
            EXPECT_EQ(f.View.Debut_panneau[static_cast<std::size_t>(k)], 0.0);
        EXPECT_TRUE(f.View.Panneau_actif[1]);
    }
}

TEST(Dessine_carton, a_band_past_the_strip_length_starts_strip_2_where_strip_1_ends) {
    View_fixture f;                      // zoom 3: 5261 mm a strip
    // The flag at the end marks the first hole of a band. The second hole belongs to the first
    // one's band, and the third opens its own.
    f.Holes = {{86000, 0, 87400, true},  // ends at 5244 mm
               {86100, 1, 87600, false}, // the longest of strip 1: 5256 mm
               {87700, 2, 88333, true}}; // ends at 5300 mm: a new band starts strip 2
    f.Draw();
    EXPECT_EQ(f.Fills(1).size(), 2u);
    ASSERT_EQ(f.Fills(2).size(), 1u);
    // The strip is cut at the furthest hole end in strip 1, 87600 ms × 0.06 = 5256 mm, and not at
    // the nominal 5261. Strip 2 continues from there, so no paper is lost or shown twice.
    EXPECT_DOUBLE_EQ(f.View.Debut_panneau[2], 5256);
    EXPECT_DOUBLE_EQ(f.View.Largeur_panneau[1], 3 * 5256.0);
    EXPECT_NEAR(f.Fills(2)[0].X1, (5262 - 5256) * 3.0, 1e-9);
    // The travel into the new strip is drawn in both strips, each in its own coordinates.
    ASSERT_EQ(f.Lines(2, Travel_colour).size(), 1u);
    // The travel starts at the previous hole, which lies in strip 1, so in strip 2 its x is
    // negative: -90 mm × 3 = -270. In strip 1 the same line runs out past the right edge.
    EXPECT_NEAR(f.Lines(2, Travel_colour)[0].X1, (5166 - 5256) * 3.0, 1e-9);
    EXPECT_NEAR(f.Lines(1, Travel_colour).back().X2, 5262 * 3.0, 1e-9);
}

TEST(Dessine_carton, a_band_that_begins_before_the_strip_length_stays_in_strip_1) {
    View_fixture f;
    // One band, opened by a hole from 4800 to 5160 mm. The third hole starts at 5304, past the
    // nominal 5261, but a band is not split, so the strip grows to its end at 5310.
    f.Holes = {{80000, 0, 86000, true}, {80100, 1, 88333, false}, {88400, 2, 88500, false}};
    f.Draw();
    EXPECT_EQ(f.Fills(1).size(), 3u);
    EXPECT_TRUE(f.Fills(2).empty());
    EXPECT_DOUBLE_EQ(f.View.Debut_panneau[2], 5310);
}

TEST(Dessine_carton, hole_colour_follows_the_marks) {
    struct Case {
        double Debut, Fin;
        int32_t s;
        Colour Expected;
    };
    // A hole belongs to the piece when its start is at or after the start mark and before the end
    // mark: with an end at 1000, a start of 999 is inside and 1000 is not. The hole's end plays no
    // part.
    const Case cases[] = {
        {0, Marque_fin_unset, 0, Hole_colour},
        {0, 1000, 1000, White_hole_colour},
        {0, 1000, 999, Hole_colour},
        {500, Marque_fin_unset, 499, White_hole_colour},
        {500, Marque_fin_unset, 500, Hole_colour},
        {0, Marque_fin_unset, 600000, Hole_colour}, // past 500 s: no end mark is no end
    };
    for (const Case &c : cases) {
        View_fixture f;
        f.Piece.Marque_debut = c.Debut;
        f.Piece.Marque_fin = c.Fin;
        f.Holes = {{c.s, 0, c.s + 100, true}};
        f.Draw();
        EXPECT_EQ(f.Fills(1).at(0).Paint, c.Expected) << c.Debut << " " << c.Fin << " " << c.s;
    }
}

TEST(Dessine_carton, marks_are_red_lines_dotted_at_the_start_and_solid_at_the_end) {
    View_fixture f;
    f.Holes = {{0, 0, 100, true}};
    f.Draw(); // no marks: the start mark lies on the left edge of strip 1, no end mark
    auto marks = f.Lines(1, Mark_colour);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Style, Line_style::Dotted);
    EXPECT_EQ(marks[0].X1, 0);
    EXPECT_EQ(marks[0].Y2, 400);
    // The pen is put back to solid after the dotted mark, otherwise whatever is drawn next on this
    // surface would come out dotted.
    EXPECT_EQ(f.Strips[0].Style, Line_style::Solid);

    View_fixture g;
    g.Piece.Marque_debut = 1000;
    g.Piece.Marque_fin = 2000;
    g.Holes = {{0, 0, 100, true}, {1500, 0, 1600, false}};
    g.Draw(); // the second hole starts after the start mark: only the end mark again
    marks = g.Lines(1, Mark_colour);
    // Marks are drawn as the holes are gone through, so a line can appear twice. The first hole
    // brings the start mark at 60 mm × 3 = 180 and the end mark at 360, the second repeats the one
    // at 360.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_DOUBLE_EQ(marks[0].X1, 180);
    EXPECT_DOUBLE_EQ(marks[1].X1, 360);
    EXPECT_DOUBLE_EQ(marks[2].X1, 360);
    EXPECT_EQ(marks[2].Style, Line_style::Solid);
}

TEST(Dessine_carton, a_resume_piece_is_all_white_without_marks) {
    View_fixture f;
    f.Piece.Reprise = true;
    // Without the resume flag the second hole, at 2000, would lie after this mark and be drawn in
    // the normal colour. White for both shows that the flag overrides the marks.
    f.Piece.Marque_debut = 1000;
    f.Holes = {{0, 0, 100, true}, {2000, 1, 2100, true}};
    f.Draw();
    for (const auto &fill : f.Fills(1))
        EXPECT_EQ(fill.Paint, White_hole_colour);
    EXPECT_TRUE(f.Lines(1, Mark_colour).empty());
}

TEST(Dessine_carton,
     a_resume_piece_shows_the_holes_done_before_its_resume_hole_and_marks_where_it_starts) {
    View_fixture f;
    f.Piece.Reprise = true;
    // An index into Holes, counted from 0. Hole 1 starts at 600 and hole 2 at 300, so a comparison
    // of times would take hole 1 for one still to be cut. Only the position in the list decides.
    f.Piece.Resume_at.Hole = 2; // the cutting order goes back in time at it
    f.Holes = {
        {0, 0, 100, true}, {600, 1, 700, false}, {300, 2, 400, false}, {900, 3, 1000, false}};
    f.Draw();
    const auto fills = f.Fills(1);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].Paint, Done_hole_colour);
    EXPECT_EQ(fills[1].Paint, Done_hole_colour);
    EXPECT_EQ(fills[2].Paint, Hole_colour);
    EXPECT_EQ(fills[3].Paint, Hole_colour);
    const auto marks = f.Lines(1, Mark_colour);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Style, Line_style::Dotted);
    EXPECT_DOUBLE_EQ(marks[0].X1, fills[2].X1) << "at the start of the resume hole";
}

TEST(Dessine_carton, a_running_job_shows_its_done_holes) {
    View_fixture f;
    f.Punch_en_cours = true;
    // The last hole already done, itself included, so holes 0 and 1 are shown as done. The resume
    // index is different: it names the first hole still to be cut.
    f.Index_fait = 1;
    f.Holes = {{0, 0, 100, true}, {200, 1, 300, true}, {400, 2, 500, true}};
    f.Draw();
    const auto fills = f.Fills(1);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].Paint, Done_hole_colour);
    EXPECT_EQ(fills[1].Paint, Done_hole_colour);
    EXPECT_EQ(fills[2].Paint, Hole_colour);
}

TEST(Dessine_carton, a_roll_longer_than_five_nominal_strips_is_drawn_whole_at_any_zoom) {
    // 100 m of roll: the five nominal strips hold about 81 m at zoom 1 and 3.2 m at zoom 24.
    for (double zoom : {1.0, 3.0, 24.0}) {
        SCOPED_TRACE(zoom);
        View_fixture f;
        f.View.Facteur_zoom = zoom;
        for (int32_t mm = 0; mm < 100000; mm += 500) {
            const int32_t s = Round_to_int32(mm * 1000 / 60.0);
            // A hole every 500 mm, 200 in all, going round tracks 0 to 28. Each opens its own
            // band, so a new strip may begin at any of them.
            f.Holes.push_back({s, int16_t(mm / 500 % 29), s + 1000, true});
        }
        Dessine_carton(f.View, f.Drawing.Surfaces(), f.Sources());
        // The last hole starts at about 99.5 m and lasts 1000 ms, or 60 mm, so the roll ends near
        // 99.56 m.
        const double end = Mm_on_roll(f.Holes.back().End, 60);
        EXPECT_DOUBLE_EQ(f.View.Roll_end, end);
        EXPECT_DOUBLE_EQ(Band_length(f.View), zoom * end);
        // The strips are put together on one surface, so that positions can be checked along the
        // whole roll, whichever strip holds a hole.
        Fake_surface band(400);
        Draw_band(f.Drawing, f.View, band);
        std::vector<double> starts;
        for (const auto &c : band.Of_kind(Kind::Filled_rectangle))
            if (c.Paint == Hole_colour)
                starts.push_back(c.X1);
        ASSERT_EQ(starts.size(), f.Holes.size()); // every hole, none cut off
        // Every 37th hole, six in all up to index 185, samples the length of the roll. The
        // expected place comes from the stored start, so rounding it to whole milliseconds adds no
        // error.
        for (std::size_t h = 0; h < f.Holes.size(); h += 37)
            EXPECT_NEAR(starts[h], zoom * Mm_on_roll(f.Holes[h].Start, 60), 0.05) << h;
    }
}
