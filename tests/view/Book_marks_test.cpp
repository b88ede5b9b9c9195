// The places a scan found worth a look, over the drawn roll: a damaged hole's mark lands on
// the hole as the redraw drew it, on its strip, whatever the zoom and the scroll; the window
// draws only the marks it shows, and none off the roll.
#include "View_fixture.h"

#include "view/Book_marks.h"
#include "view/Roll_colours.h"

#include <gtest/gtest.h>

using namespace tamvik;
using namespace tamvik::test;

namespace {

// Every Outlined_rectangle drawn, by its centre and colour.
struct Square {
    double x, y;
    Colour Paint;
};
std::vector<Square> Squares(const Fake_surface &surface) {
    std::vector<Square> out;
    for (const Fake_surface::Call &c : surface.Of_kind(Fake_surface::Kind::Outlined_rectangle))
        out.push_back({(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2, c.Paint});
    return out;
}

// The mark a scan gives a damaged hole of the cutting list: its start, on its track's axis.
Book_mark Mark_of(const View_fixture &f, const Final_hole &hole) {
    const Reglages_values valeurs = Read_values(f.Record);
    const double left = Position_piste(hole.Piste, f.Parameters, valeurs, f.Scale);
    return {double(hole.Start), valeurs.Laser ? left + f.Parameters.Largeur_coupe / 2 : left, true};
}

} // namespace

TEST(Book_marks, a_damaged_holes_mark_is_drawn_on_that_hole_at_every_zoom_and_scroll) {
    for (const double zoom : {1.0, 3.0, 24.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        View_fixture f;
        // About 6 m of roll, so that at zoom 24 the marks fall on several strips.
        for (int32_t s = 0; s < 100000; s += 2500)
            f.Holes.push_back({s, int16_t(s / 2500 % 29), s + 900, true});
        f.View.Facteur_zoom = zoom;
        f.Draw();
        const double P = 2000;
        Place_strips(f.View, P);
        // The strips are filled one after the other, each hole in the order of the list.
        size_t i = 0;
        for (int k = 1; k <= 5; ++k)
            for (const Fake_surface::Call &r : f.Fills(k)) {
                ASSERT_LT(i, f.Holes.size());
                // The hole's start as the window shows it, on its axis.
                const double x = f.View.Strip_left[size_t(k)] + r.X1, y = (r.Y1 + r.Y2) / 2;
                const Book_mark mark = Mark_of(f, f.Holes[i++]);
                Fake_surface window;
                Dessine_marques_livre(f.View, f.Sources(), std::span(&mark, 1), window, x - 50,
                                      x + 50);
                const std::vector<Square> drawn = Squares(window);
                ASSERT_EQ(drawn.size(), 2u); // two squares one unit apart
                for (const Square &s : drawn) {
                    EXPECT_NEAR(s.x, x, 1e-6);
                    EXPECT_NEAR(s.y, y, 1e-6);
                    EXPECT_EQ(s.Paint, Damaged_hole_colour);
                }
            }
        EXPECT_EQ(i, f.Holes.size());
        EXPECT_GT(f.Fills(zoom == 24 ? 3 : 1).size(), 0u);
    }
}

TEST(Book_marks, the_window_draws_the_marks_it_shows_and_none_off_the_roll) {
    View_fixture f;
    f.Holes = {{1000, 2, 3000, true}, {4000, 20, 5000, true}}; // 300 mm of roll at zoom 3
    f.Draw();
    Place_strips(f.View, 0);
    const double width = View_width_units / f.Scale.Echelle_largeur;
    const Book_mark marks[] = {
        {1000, 10, true},         // 60 mm along: window x 180
        {4000, 70, false},        // 240 mm along: window x 720, a patch on no track
        {-1, 10, true},           // before the roll's start
        {5001, 10, true},         // past its end
        {2000, width + 1, false}, // beyond its far edge
    };
    Fake_surface all;
    Dessine_marques_livre(f.View, f.Sources(), marks, all, 0, 1200);
    const std::vector<Square> drawn = Squares(all);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(drawn[0].x, 180, 1e-9);
    EXPECT_NEAR(drawn[0].y, 400 - 3.0 * 10, 1e-9);
    EXPECT_EQ(drawn[0].Paint, Damaged_hole_colour);
    EXPECT_NEAR(drawn[2].x, 720, 1e-9);
    EXPECT_NEAR(drawn[2].y, 400 - 3.0 * 70, 1e-9);
    EXPECT_EQ(drawn[2].Paint, Off_track_colour);
    // A window that shows only the second mark draws only it; one that ends before the
    // first square's edge draws none.
    Fake_surface part;
    Dessine_marques_livre(f.View, f.Sources(), marks, part, 600, 800);
    ASSERT_EQ(Squares(part).size(), 2u);
    EXPECT_NEAR(Squares(part)[0].x, 720, 1e-9);
    Fake_surface before;
    Dessine_marques_livre(f.View, f.Sources(), marks, before, 0, 180 - Demi_cote_marque_livre - 2);
    EXPECT_TRUE(Squares(before).empty());
    // Scrolled, the marks move with the strips.
    Place_strips(f.View, 100);
    const std::optional<Window_point> scrolled = Book_mark_place(f.View, f.Sources(), marks[1]);
    ASSERT_TRUE(scrolled);
    EXPECT_NEAR(scrolled->x, 620, 1e-9);
}
