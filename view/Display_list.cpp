/*
 * Records drawing calls as a list of primitives and plays any horizontal range of it back onto
 * another surface, shifted by dx. Recording drops what lies outside the surface and marks the
 * index as stale. The first replay after a change rebuilds the index, which sorts item numbers
 * into buckets by x, so that a replay looks only at items near its range. The order of the list is
 * the painting order, and a replay restores it after gathering from the buckets.
 */
#include "view/Display_list.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr int Bucket_width = 256;
constexpr std::size_t Recent_items = 8; // how far back a repeated line is looked for

float Min_x(const Primitive &p) {
    return std::min(p.X1, p.X2);
}
float Max_x(const Primitive &p) {
    return std::max(p.X1, p.X2);
}

// Liang-Barsky: clips the segment to the box; false when nothing of it is inside.
bool Clip_segment(double &x1, double &y1, double &x2, double &y2, double left, double top,
                  double right, double bottom) {
    const double dx = x2 - x1, dy = y2 - y1;
    // t0 and t1 bound the part of the segment still inside, as fractions of its length; each edge
    // can only narrow it.
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it or not limited by
        // it, and the division below would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // A negative p means the segment enters across this edge. From x 0 to 10 with left = 4, t
        // is -4 / -10 = 0.4, so it begins at x = 4.
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is copied first because x1 and y1 are overwritten before the end is computed from
    // them.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

} // namespace

// The current line style is not touched, so it carries over to what is recorded next.
void Display_list::Clear(Colour background) {
    Background_ = background;
    Items_.clear();
    Extent_ = 0.0;
    Indexed = false;
}

void Display_list::Line(double x1, double y1, double x2, double y2, Colour colour) {
    Record({float(x1), float(y1), float(x2), float(y2), colour, Primitive_kind::Line, Style});
}

void Display_list::Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) {
    Record({float(x1), float(y1), float(x2), float(y2), colour, Primitive_kind::Filled_rectangle,
            Line_style::Solid});
}

void Display_list::Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) {
    Record({float(x1), float(y1), float(x2), float(y2), colour, Primitive_kind::Outlined_rectangle,
            Line_style::Solid});
}

void Display_list::Record(Primitive p) {
    // A NaN would pass all the outside tests below, since its comparisons are false, and then
    // reach the conversions to int in the index.
    const bool finite =
        std::isfinite(p.X1) && std::isfinite(p.X2) && std::isfinite(p.Y1) && std::isfinite(p.Y2);
    if (!finite || Max_x(p) < 0.0f || Min_x(p) >= float(Width_) || std::max(p.Y1, p.Y2) < 0.0f ||
        std::min(p.Y1, p.Y2) >= float(Height_))
        return;
    if (p.Kind == Primitive_kind::Line) {
        const std::size_t from = Items_.size() > Recent_items ? Items_.size() - Recent_items : 0;
        for (std::size_t i = Items_.size(); i-- > from;)
            if (Items_[i] == p) {
                // The earlier copy goes and the new one is added at the end, so the line is
                // painted over whatever came between. Only lines are treated so; repeated
                // rectangles are all kept.
                Items_.erase(Items_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    Items_.push_back(p);
    // Limited to the width, so an item reaching far past the surface does not add buckets. An
    // erased line needs no correction here, as its equal is added back.
    Extent_ = std::max(Extent_, std::min(double(Max_x(p)), double(Width_)));
    Indexed = false;
}

void Display_list::Build_index() const {
    // As many buckets as the drawn part needs: a strip may be far longer than what it holds.
    const int count = static_cast<int>(Extent_) / Bucket_width + 1;
    Buckets.assign(static_cast<std::size_t>(count), {});
    for (uint32_t i = 0; i < Items_.size(); ++i) {
        // An item is entered in every bucket it touches: one from x 200 to 600 goes into buckets
        // 0, 1 and 2. The clamp takes care of items that stick out at either side.
        const int first = std::clamp(int(Min_x(Items_[i])) / Bucket_width, 0, count - 1);
        const int last = std::clamp(int(Max_x(Items_[i])) / Bucket_width, 0, count - 1);
        for (int b = first; b <= last; ++b)
            Buckets[static_cast<std::size_t>(b)].push_back(i);
    }
    Indexed = true;
}

void Display_list::Replay(Surface &target, double x0, double x1, double dx) const {
    x0 = std::max(x0, 0.0);
    x1 = std::min(x1, double(Width_));
    if (x0 >= x1 || Items_.empty())
        return;
    if (!Indexed)
        Build_index();
    std::vector<uint32_t> chosen;
    const int first = int(x0) / Bucket_width;
    // The buckets end with the drawn part, so a range wholly beyond it gives last < first and
    // nothing is chosen.
    const int last = std::min(int(std::ceil(x1)) / Bucket_width, int(Buckets.size()) - 1);
    for (int b = first; b <= last; ++b)
        chosen.insert(chosen.end(), Buckets[static_cast<std::size_t>(b)].begin(),
                      Buckets[static_cast<std::size_t>(b)].end());
    // Sorting puts the items back in recording order, so later ones cover earlier ones again. It
    // also brings together the repeats from items in several buckets, which unique needs to remove
    // them.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    const double top = 0.0, bottom = Height_;
    // Lines stop half a unit before the range end, so they never reach the next strip.
    const double line_right = x1 - 0.5;
    Line_style style = Line_style::Solid;
    // Puts the target in a known style; from here `style` follows it, and the style is set again
    // only when it differs.
    target.Set_line_style(style);
    auto line = [&](double ax, double ay, double bx, double by, Colour c, Line_style s) {
        // Clipping is done in the list's own coordinates; dx is added only when drawing.
        if (!Clip_segment(ax, ay, bx, by, x0, top, line_right, bottom))
            return;
        if (s != style)
            target.Set_line_style(style = s);
        target.Line(ax + dx, ay, bx + dx, by, c);
    };
    for (uint32_t i : chosen) {
        const Primitive &p = Items_[i];
        // A bucket is 256 units wide, so it can hold items that miss the range itself.
        if (Max_x(p) < x0 || Min_x(p) >= x1)
            continue;
        switch (p.Kind) {
        case Primitive_kind::Line:
            line(p.X1, p.Y1, p.X2, p.Y2, p.Paint, p.Style);
            break;
        case Primitive_kind::Filled_rectangle: {
            // Fills are cut at x1 itself, not half a unit before it as lines are. The corners are
            // sorted first because they may be recorded in any order.
            const double left = std::max<double>(Min_x(p), x0),
                         right = std::min<double>(Max_x(p), x1);
            target.Filled_rectangle(left + dx, std::max<double>(std::min(p.Y1, p.Y2), top),
                                    right + dx, std::min<double>(std::max(p.Y1, p.Y2), bottom),
                                    p.Paint);
            break;
        }
        case Primitive_kind::Outlined_rectangle:
            if (Min_x(p) >= x0 && Max_x(p) <= line_right && std::min(p.Y1, p.Y2) >= top &&
                std::max(p.Y1, p.Y2) <= bottom) {
                target.Outlined_rectangle(p.X1 + dx, p.Y1, p.X2 + dx, p.Y2, p.Paint);
            } else { // a cut rectangle keeps only the edges that are inside
                // Each side is clipped as a line of its own, so no side appears where the range
                // cuts through the rectangle.
                line(p.X1, p.Y1, p.X2, p.Y1, p.Paint, Line_style::Solid);
                line(p.X2, p.Y1, p.X2, p.Y2, p.Paint, Line_style::Solid);
                line(p.X2, p.Y2, p.X1, p.Y2, p.Paint, Line_style::Solid);
                line(p.X1, p.Y2, p.X1, p.Y1, p.Paint, Line_style::Solid);
            }
            break;
        }
    }
    if (style != Line_style::Solid)
        target.Set_line_style(Line_style::Solid);
}

} // namespace tamvik
