#include "platform/fake/Fake_surface.h"
#include "view/Display_list.h"

#include <gtest/gtest.h>

using namespace tamvik;
using Kind = Fake_surface::Kind;

namespace {
constexpr Colour Red{255, 0, 0}, Blue{0, 0, 255}, Green{0, 255, 0};
}

TEST(Display_list, drops_what_lies_outside_and_keeps_a_repeated_line_once_on_top) {
    Display_list list(1000, 100);
    list.Clear(Green);
    list.Line(1200, 0, 1300, 100, Red);            // right of the surface
    list.Filled_rectangle(-50, 10, -1, 20, Blue);  // left of it
    list.Filled_rectangle(10, 200, 20, 300, Blue); // below it
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.Extent(), 0.0);

    list.Line(500, 0, 500, 100, Red);
    list.Filled_rectangle(490, 10, 510, 20, Blue);
    list.Line(500, 0, 500, 100, Red); // the same line again: painted over the rectangle
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].Kind, Primitive_kind::Filled_rectangle);
    EXPECT_EQ(list.Items()[1].Kind, Primitive_kind::Line);
    EXPECT_EQ(list.Extent(), 510.0);
    list.Line(0, 0, 1e9, 50, Red); // runs far past the end: kept, its extent stops at the width
    EXPECT_EQ(list.Extent(), 1000.0);
}

TEST(Display_list, replays_only_the_range_clipped_and_shifted_in_drawing_order) {
    Display_list list(16384, 100);
    list.Clear(Green);
    list.Filled_rectangle(100, 10, 300, 20, Blue);   // cut at both ends of the range
    list.Outlined_rectangle(100, 10, 300, 20, Red);  // keeps its top and bottom edges only
    list.Filled_rectangle(5000, 10, 5100, 20, Blue); // far away: not replayed
    list.Set_line_style(Line_style::Dotted);
    list.Line(150, 0, 250, 100, Red); // crosses the range's left end
    list.Set_line_style(Line_style::Solid);

    Fake_surface target(100);
    list.Replay(target, 200, 260, 1000);
    const auto fills = target.Of_kind(Kind::Filled_rectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].X1, 1200);
    EXPECT_EQ(fills[0].X2, 1260);
    EXPECT_TRUE(target.Of_kind(Kind::Outlined_rectangle).empty());
    const auto lines = target.Of_kind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u); // two outline edges, then the dotted line
    EXPECT_EQ(lines[0].Y1, 10);
    EXPECT_EQ(lines[1].Y1, 20);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(std::min(lines[i].X1, lines[i].X2), 1200);
        EXPECT_LE(std::max(lines[i].X1, lines[i].X2), 1259.5);
    }
    EXPECT_EQ(lines[2].Style, Line_style::Dotted);
    EXPECT_DOUBLE_EQ(lines[2].X1, 1200);
    EXPECT_DOUBLE_EQ(lines[2].Y1, 50);
    EXPECT_EQ(target.Style, Line_style::Solid);

    Fake_surface whole(100);
    list.Replay(whole, 0, 16384, 0); // a rectangle wholly inside keeps its outline
    EXPECT_EQ(whole.Of_kind(Kind::Outlined_rectangle).size(), 1u);
    EXPECT_EQ(whole.Of_kind(Kind::Filled_rectangle).size(), 2u);
}
