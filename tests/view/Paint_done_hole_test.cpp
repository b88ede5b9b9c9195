// The holes a job paints done: where the redraw would put them, in the done colour, with
// the view scrolling along.
#include "View_fixture.h"

#include "view/Paint_done_hole.h"
#include "view/Roll_colours.h"

#include <gtest/gtest.h>

using namespace tamvik;
using namespace tamvik::test;

namespace {

// Keeps the display list's drawing order, so two results can be compared index by index.
std::vector<Primitive> Fills(const Display_list &strip, Colour colour) {
    std::vector<Primitive> out;
    for (const Primitive &p : strip.Items())
        if (p.Kind == Primitive_kind::Filled_rectangle && p.Paint == colour)
            out.push_back(p);
    return out;
}

} // namespace

TEST(Paint_done_hole, paints_each_hole_where_the_redraw_puts_it_and_scrolls_along) {
    View_fixture f;
    for (int32_t s = 0; s < 200000; s += 2000) { // about 12 m: three strips at zoom 3
        f.Holes.push_back({s, int16_t(s / 2000 % 29), s + 700, true});
        f.Holes.push_back({s + 100, int16_t((s / 2000 + 7) % 29), s + 1500, false});
    }
    Roll_view_context ctx = f.Context();
    Redessine(ctx);
    // Copied before the job starts, because Job_start_view zeroes the later strip starts and
    // painting the holes has to bring back these same values.
    const auto strip_starts = f.View.Debut_panneau;
    std::array<std::vector<Primitive>, 5> drawn;
    for (size_t k = 0; k < 5; ++k)
        drawn[k] = Fills(f.Drawing.Panneaux[k], Hole_colour);

    f.Job_actif = true;
    // Moves the view off 0 first, so the check below proves that Job_start_view rewinds it.
    Set_scroll(ctx, 500);
    Job_start_view(ctx);
    EXPECT_EQ(f.View.Scroll_value, 0);
    EXPECT_EQ(f.View.Debut_panneau[2], 0.0);
    for (size_t i = 0; i < f.Holes.size(); ++i) {
        Paint_done_hole(ctx, f.Holes[i]);
        // Start is in ms and the speed in mm/s, so Y is in mm. At 60 mm/s and zoom 3, a hole at
        // 190000 ms lies at 11400 mm, or step 8550 at four units a step, and the scroll value must
        // have reached at least 8517.
        const double Y = f.Holes[i].Start * f.Parameters.Vitesse_carton / 1000;
        EXPECT_GE(f.View.Scroll_value + 32, f.View.Facteur_zoom * Y / 4 - 1) << i;
    }
    EXPECT_EQ(f.View.Debut_panneau, strip_starts);
    for (size_t k = 0; k < 5; ++k) {
        const std::vector<Primitive> done = Fills(f.Drawing.Panneaux[k], Done_hole_colour);
        // Stops on unequal counts, since the loop below indexes both lists with h.
        ASSERT_EQ(done.size(), drawn[k].size()) << "strip " << k + 1;
        for (size_t h = 0; h < done.size(); ++h)
            EXPECT_TRUE(done[h].X1 == drawn[k][h].X1 && done[h].Y1 == drawn[k][h].Y1 &&
                        done[h].X2 == drawn[k][h].X2 && done[h].Y2 == drawn[k][h].Y2);
    }
}
