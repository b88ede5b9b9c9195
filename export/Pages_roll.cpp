/*
 * Tiles a roll over sheets of paper and paints each sheet at true size, in millimetres. Page_cuts
 * picks the orientation and records in a Page_layout where each page's stretch of roll starts;
 * Draw_page then paints one page from that layout and the same geometry. It keeps no state between
 * pages, so each page is clipped and marked from Starts alone. Neighbouring pages repeat
 * Pages_overlap of roll, and the marks on both show where to join them.
 */
#include "export/Pages_roll.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "common/Translation.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// Sizes must stay portrait: Page_cuts tries Width across first and swaps the two for landscape.
// Find_paper returns pointers into this table, which lasts as long as the program.
constexpr Paper Paper_table[] = {{"A4", 210.0, 297.0}, {"Letter", 215.9, 279.4}};

constexpr Colour Black{0, 0, 0};
constexpr Colour Grey{150, 150, 150};
constexpr Colour Blue{0, 0, 255};
constexpr Colour Red{220, 0, 0};

constexpr double Edge_line = 0.3;        // the roll's edges
constexpr double Axis_line = 0.1;        // a track axis
constexpr double Fold_line_width = 0.25; // a fold line
constexpr double Marker_line = 0.2;
constexpr double Cross = 3.0;   // half the size of an overlap cross
constexpr double Regle = 100.0; // ruler length
constexpr double Title_points = 10, Points_note = 7;

std::string Millimetres(double mm) {
    // TRANSLATORS: a length on the printed roll, in whole millimetres
    return Fill(Tr("%1 mm"), Fixed_pattern(mm, 1, 0, "."));
}

// A cross just outside each edge of the roll at Y: the marks of two pages meet on them.
void Markers(const Page_layout &l, const Roll_geometry &roll, double y, Page_surface &s) {
    for (double x : {l.Left - Cross - 1, l.Left + roll.Width + Cross + 1}) {
        s.Line(x - Cross, y, x + Cross, y, Marker_line, Red, Line_style::Solid);
        s.Line(x, y - Cross, x, y + Cross, Marker_line, Red, Line_style::Solid);
    }
    s.Line(l.Left, y, l.Left + roll.Width, y, Marker_line, Red, Line_style::Dotted);
}

} // namespace

std::span<const Paper> Papers() {
    return Paper_table;
}

const Paper *Find_paper(std::string_view name) {
    for (const Paper &paper : Paper_table)
        if (Same_ignoring_case(paper.Name, name))
            return &paper;
    return nullptr;
}

std::optional<Page_layout> Page_cuts(const Roll_geometry &roll, const Paper &paper,
                                     std::string &message) {
    // Written as !(x > 0) so that NaN is refused too; with a NaN length the loop below would never
    // reach its end.
    if (!(roll.Length > 0) || !(roll.Width > 0)) {
        message = Tr("The roll has no hole on any track: nothing to print");
        return std::nullopt;
    }
    // Room for the crosses beside both edges.
    const double to_fit = roll.Width + 4 * Cross + 2;
    Page_layout l;
    // The crosses reach 7 mm beyond each edge, hence the 14 mm added to the width. On A4, 190 mm
    // are usable upright and 277 mm sideways, so a roll up to 176 mm wide prints portrait, one up
    // to 263 mm landscape, and a wider one is refused.
    if (to_fit <= paper.Width - 2 * Page_margin) {
        l.Page_width = paper.Width;
        l.Page_height = paper.Height;
    } else if (to_fit <= paper.Height - 2 * Page_margin) {
        l.Page_width = paper.Height;
        l.Page_height = paper.Width;
    } else {
        // TRANSLATORS: %2 is the paper's name, A4 or Letter
        message = Fill(Tr("The roll is %1 wide: it does not fit across a %2 page"),
                       Millimetres(roll.Width), paper.Name);
        return std::nullopt;
    }
    l.Left = (l.Page_width - roll.Width) / 2;
    l.Top = Page_margin + Page_banner;
    l.Useful_length = l.Page_height - 2 * Page_margin - Page_banner - Page_footer;
    const double step = l.Useful_length - Pages_overlap;
    // Each page starts one overlap before the previous one ends. On portrait A4 a page holds 297 -
    // 20 - 12 - 10 = 255 mm and the step is 245, so a 500 mm roll gets starts 0 and 245: the
    // second page ends exactly at 500 and the loop stops. Even the shortest roll gets one page.
    for (double start = 0;; start += step) {
        l.Starts.push_back(start);
        if (start + l.Useful_length >= roll.Length)
            break;
    }
    return l;
}

// `page` must be below the number of Starts; it is not checked here.
void Draw_page(const Roll_geometry &roll, const Page_layout &l, int page, Page_surface &s) {
    const auto index = static_cast<std::size_t>(page);
    const double start = l.Starts[index];
    const double end = std::min(start + l.Useful_length, roll.Length);
    const bool derniere = index + 1 == l.Starts.size();
    // Turns a roll Y into a page y. With the stretch starting at 245 and Top at 22, roll Y 250
    // lands at 27.
    auto y_page = [&](double y) { return l.Top + (y - start); };
    const double left = l.Left, right = l.Left + roll.Width;

    s.Text(
        Page_margin, Page_margin + 4, Title_points,
        roll.Title + "    " +
            Fill(Tr("Page %1 of %2"), std::to_string(page + 1), std::to_string(l.Starts.size())));
    s.Text(Page_margin, Page_margin + 9, Points_note,
           Fill(Tr("Print at 100 % (actual size). Roll from %1 to %2 of %3."), Millimetres(start),
                Millimetres(end), Millimetres(roll.Length)));

    s.Line(left, y_page(start), left, y_page(end), Edge_line, Black, Line_style::Solid);
    s.Line(right, y_page(start), right, y_page(end), Edge_line, Black, Line_style::Solid);
    // The roll's ends are drawn on the first and last pages only; elsewhere the outline stays open
    // because the roll goes on.
    if (page == 0)
        s.Line(left, y_page(0), right, y_page(0), Edge_line, Black, Line_style::Solid);
    if (derniere)
        s.Line(left, y_page(end), right, y_page(end), Edge_line, Black, Line_style::Solid);
    for (double x : roll.Axes)
        s.Line(left + x, y_page(start), left + x, y_page(end), Axis_line, Grey, Line_style::Solid);
    // Each hole's part inside this page's stretch.
    for (const Rectangle_mm &r : roll.Whole_holes) {
        // On portrait A4 a hole from 240 to 260 is cut to 240-255 on the first page and 245-260 on
        // the second. A hole outside the stretch gives y2 <= y1 and is skipped.
        const double y1 = std::max(r.Y1, start), y2 = std::min(r.Y2, end);
        if (y2 > y1)
            s.Filled_rectangle(left + r.X1, y_page(y1), left + r.X2, y_page(y2), Black);
    }
    for (double y : roll.Plis)
        if (y >= start && y <= end) {
            s.Line(left, y_page(y), right, y_page(y), Fold_line_width, Blue, Line_style::Dotted);
            // TRANSLATORS: beside a fold line on the printed roll
            s.Text(right + 2 * Cross + 2, y_page(y) - 1, Points_note, Tr("fold"));
        }
    // Where the previous page ended and where the next one begins: tape the pages there.
    if (page > 0) {
        // This page's start plus the overlap is where the previous stretch ended: 245 + 10 = 255.
        // `page` counts from 0, so it is also the previous page's printed number, and the next
        // page's is page + 2.
        Markers(l, roll, y_page(start + Pages_overlap), s);
        s.Text(right + 2 * Cross + 2, y_page(start + Pages_overlap) + 3, Points_note,
               Fill(Tr("page %1 ends"), std::to_string(page)));
    }
    if (!derniere) {
        const double next_start = l.Starts[index + 1];
        Markers(l, roll, y_page(next_start), s);
        s.Text(right + 2 * Cross + 2, y_page(next_start) - 1, Points_note,
               Fill(Tr("page %1 begins"), std::to_string(page + 2)));
    }

    // A ruler to check the print's scale.
    const double y_rule = l.Page_height - Page_margin - 2;
    s.Line(Page_margin, y_rule, Page_margin + Regle, y_rule, Marker_line, Black, Line_style::Solid);
    for (int mm = 0; mm <= Regle; mm += 10)
        s.Line(Page_margin + mm, y_rule, Page_margin + mm, y_rule - (mm % 50 == 0 ? 3 : 1.5),
               Marker_line, Black, Line_style::Solid);
    s.Text(Page_margin + Regle + 3, y_rule, Points_note, Millimetres(Regle));
}

} // namespace tamvik
