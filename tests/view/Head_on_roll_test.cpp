// The head's place on the drawn roll: a work position where the G-code puts the tool on a
// hole lands on that hole as the redraw drew it, on its strip, at any zoom; off the roll
// there is no place.
#include "View_fixture.h"

#include "view/Head_on_roll.h"
#include "view/Paint_done_hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tamvik;
using namespace tamvik::test;

namespace {

// About 12 m of roll: one strip at zoom 1, three at zoom 3, all five at zoom 24.
void Long_roll(View_fixture &f) {
    for (int32_t s = 0; s < 200000; s += 2000) {
        f.Holes.push_back({s, int16_t(s / 2000 % 29), s + 700, true});
        f.Holes.push_back({s + 100, int16_t((s / 2000 + 7) % 29), s + 1500, false});
    }
}

// Where the G-code sends the tool for a hole: the cut's corner for the laser, the punch's
// centre for the punch.
struct Work_point {
    double X, Y;
};
Work_point Tool_at(const View_fixture &f, const Final_hole &hole) {
    const Reglages_values valeurs = Read_values(f.Record);
    const double Y = Mm_on_roll(hole.Start, f.Parameters.Vitesse_carton);
    return {Position_piste(hole.Piste, f.Parameters, valeurs, f.Scale),
            valeurs.Laser ? Y : Y + valeurs.L_poincon / 2};
}

// Every hole's filled rectangle and the strip it was drawn on, in the order of the holes
// (the strips are filled one after the other).
struct Drawn_hole {
    int Strip;
    Fake_surface::Call Fill;
};
std::vector<Drawn_hole> Drawn_holes(const View_fixture &f) {
    std::vector<Drawn_hole> out;
    for (int k = 1; k <= 5; ++k)
        for (const Fake_surface::Call &fill : f.Fills(k))
            out.push_back({k, fill});
    return out;
}

} // namespace

TEST(Head_on_roll, the_tool_on_a_hole_is_placed_on_that_hole_on_its_strip_at_every_zoom) {
    for (const bool punch : {false, true})
        for (const double zoom : {1.0, 3.0, 24.0}) {
            SCOPED_TRACE(std::string(punch ? "punch" : "laser") + " at zoom " +
                         std::to_string(zoom));
            View_fixture f;
            if (punch)
                f.Punch();
            Long_roll(f);
            f.View.Facteur_zoom = zoom;
            f.Draw();
            const std::vector<Drawn_hole> drawn = Drawn_holes(f);
            ASSERT_EQ(drawn.size(), f.Holes.size());
            EXPECT_EQ(drawn.back().Strip, zoom == 1 ? 1 : zoom == 3 ? 3 : 5);
            const double P = 1234; // any scroll position
            Place_strips(f.View, P);
            for (size_t i = 0; i < f.Holes.size(); ++i) {
                const Work_point tool = Tool_at(f, f.Holes[i]);
                const auto place = Head_on_roll(f.View, f.Scale, tool.X, tool.Y);
                ASSERT_TRUE(place) << i;
                const Fake_surface::Call &r = drawn[i].Fill;
                EXPECT_EQ(place->Strip, drawn[i].Strip) << i;
                EXPECT_NEAR(place->x, punch ? (r.X1 + r.X2) / 2 : r.X1, 1e-6) << i;
                EXPECT_NEAR(place->y, punch ? (r.Y1 + r.Y2) / 2 : r.Y1, 1e-6) << i;
                // In the window the strips join: the head is where the band puts Y.
                const double in_window = f.View.Strip_left[size_t(place->Strip)] + place->x;
                EXPECT_NEAR(in_window, zoom * tool.Y - P, 1e-6) << i;
            }
        }
}

TEST(Head_on_roll, a_jobs_painting_does_not_move_the_head) {
    View_fixture f;
    Long_roll(f);
    Roll_view_context ctx = f.Context();
    Redessine(ctx);
    const Work_point far = Tool_at(f, f.Holes[190]); // 11.4 m along: on strip 3
    const auto before = Head_on_roll(f.View, f.Scale, far.X, far.Y);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Strip, 3);
    f.Job_actif = f.Punch_en_cours = true;
    Job_start_view(ctx); // the strip starts are rebuilt as the job paints
    for (size_t i = 0; i < 20; ++i)
        Paint_done_hole(ctx, f.Holes[i]);
    const auto during = Head_on_roll(f.View, f.Scale, far.X, far.Y);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->Strip, before->Strip);
    EXPECT_DOUBLE_EQ(during->x, before->x);
    EXPECT_DOUBLE_EQ(during->y, before->y);
}

TEST(Head_on_roll, on_the_rolls_edges_it_is_placed_and_off_them_it_is_not) {
    View_fixture f;
    f.Holes = {{1000, 2, 3000, true}, {4000, 20, 5000, true}}; // the roll ends at 300 mm
    f.Draw();
    const double width = View_width_units / f.Scale.Echelle_largeur; // 127.3 mm
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *Name;
        double X, Y;
        bool On;
        double x, y;
    };
    const Case cases[] = {
        {"the roll's start on its border", 0, 0, true, 0, 400},
        {"the roll's end on its far edge", width, 300, true, 900, 400 - View_width_units},
        {"before the roll's start", 10, -0.01, false, 0, 0},
        {"past the roll's end", 10, 300.01, false, 0, 0},
        {"beyond its border", -0.01, 10, false, 0, 0},
        {"beyond its far edge", width + 0.01, 10, false, 0, 0},
        {"a position that is not a number", nan, 10, false, 0, 0},
        {"an endless one", 10, std::numeric_limits<double>::infinity(), false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto place = Head_on_roll(f.View, f.Scale, c.X, c.Y);
        ASSERT_EQ(place.has_value(), c.On);
        if (c.On) {
            EXPECT_EQ(place->Strip, 1);
            EXPECT_NEAR(place->x, c.x, 1e-9);
            EXPECT_NEAR(place->y, c.y, 1e-9);
        }
    }
    f.Holes.clear(); // no roll: nowhere to stand on
    f.Draw();
    EXPECT_FALSE(Head_on_roll(f.View, f.Scale, 0, 0));
}
