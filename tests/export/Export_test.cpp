// The exported roll's geometry, its tiling over pages, what a page shows and the SVG text,
// over generations of small pieces; the pages drawn into a recording page writer.
#include "../layout/Layout_harness.h"
#include "export/Export_roll.h"
#include "export/Pages_roll.h"
#include "export/Svg_roll.h"
#include "platform/fake/Fake_page_surface.h"

using namespace tamvik;

namespace {

struct Export_rig : Layout_harness {
    Export_rig() { Scale.Echelle_largeur = 3.0; }
    Export_sources Sources() const { return {Liste_tran, State, Record, Scale, Piece}; }
    Roll_geometry Geometry() {
        EXPECT_EQ(Generate().Code, Code_generation::Ok);
        return Roll_geometry_of(Sources());
    }
};

void Expect_rectangle(const Rectangle_mm &r, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(r.X1, x1, 1e-9);
    EXPECT_NEAR(r.Y1, y1, 1e-9);
    EXPECT_NEAR(r.X2, x2, 1e-9);
    EXPECT_NEAR(r.Y2, y2, 1e-9);
}

Roll_geometry Plain_roll(double width, double length) {
    Roll_geometry roll;
    roll.Title = "piece.mid";
    roll.Width = width;
    roll.Length = length;
    return roll;
}

} // namespace

TEST(Roll_geometry_of, whole_notes_for_print_and_the_machine_s_holes_for_cutting) {
    Export_rig laser;
    laser.Note(0, 1000, 50);    // track 2: axis 6.3 + 2 x 4.2 = 14.7, four bridged pieces
    laser.Note(5000, 5200, 57); // track 0, axis 6.3
    laser.Note(6000, 6100, 85); // on no track: neither printed nor cut
    const Roll_geometry g = laser.Geometry();
    EXPECT_EQ(g.Title, "piece.mid");
    ASSERT_EQ(g.Axes.size(), 29u);
    EXPECT_NEAR(g.Axes[0], 6.3, 1e-9);
    EXPECT_NEAR(g.Axes[28], 6.3 + 28 * 4.2, 1e-9);
    EXPECT_NEAR(g.Width, 382.0 / 3, 1e-9); // the width the roll view shows
    ASSERT_EQ(g.Whole_holes.size(), 2u);
    Expect_rectangle(g.Whole_holes[0], 13.2, 0, 16.2, 60);
    Expect_rectangle(g.Whole_holes[1], 4.8, 300, 7.8, 312);
    // The cutting order's records with the writer's coordinates, bridges included.
    ASSERT_EQ(g.Cut_holes.size(), laser.State.List_GC_Finale.size());
    ASSERT_EQ(g.Cut_holes.size(), 5u);
    for (size_t i = 0; i < g.Cut_holes.size(); ++i) {
        const Final_hole &h = laser.State.List_GC_Finale[i];
        Expect_rectangle(g.Cut_holes[i], h.Piste == 2 ? 13.2 : 4.8, h.Start * 0.06,
                         h.Piste == 2 ? 16.2 : 7.8, h.End * 0.06);
    }
    // 312 mm and the end margin make three folds of 160 mm: lines at 160 and 320.
    EXPECT_EQ(g.Length, 480);
    EXPECT_EQ(g.Plis, (std::vector<double>{160, 320}));

    Export_rig punch; // strikes of the punch length, centred on the axis
    punch.Record.Type_machine = "Punch";
    punch.Record.longueur_pli = "0"; // a roll without folds ends after its margin
    punch.Note(1000, 1020, 50);
    const Roll_geometry p = punch.Geometry();
    Expect_rectangle(p.Whole_holes[0], 13.2, 60, 16.2, 61.2);
    ASSERT_EQ(p.Cut_holes.size(), 1u);
    Expect_rectangle(p.Cut_holes[0], 13.2, 60, 16.2, 63);
    EXPECT_NEAR(p.Length, 63 + Roll_end_margin, 1e-9);
    EXPECT_TRUE(p.Plis.empty());
}

TEST(Roll_geometry_of, the_kestrow_bass_tracks_are_cut_and_printed_wide_around_their_axis) {
    Export_rig h;
    Def_notes_KW(h.Scale);
    h.Scale.Standard_KW = true;
    h.Scale.Echelle_largeur = 2.7;
    h.Record.nb_notes = "20";
    h.Record.Talon = "10";
    h.Record.Dist_notes = "6";
    h.Record.Ldecoupe = "4";
    h.Record.BassesKW = "5";
    h.Note(0, 200, 53); // track 0, axis 10, cut 5 wide
    h.Note(0, 200, 60); // track 2, a bass track too: axis 10 + 2 x 9 = 28
    h.Note(0, 200, 63); // track 4: axis 10 + 3 x 9 + 6 = 43, cut 4 wide
    const Roll_geometry g = h.Geometry();
    Expect_rectangle(g.Whole_holes[0], 7.5, 0, 12.5, 12);
    Expect_rectangle(g.Whole_holes[1], 25.5, 0, 30.5, 12);
    Expect_rectangle(g.Whole_holes[2], 41, 0, 45, 12);
    EXPECT_NEAR(g.Axes[0], 10, 1e-9);
    EXPECT_NEAR(g.Axes[4], 10 + 3 * 9 + 6, 1e-9);
}

TEST(Page_cuts, the_page_count_follows_the_roll_length_and_the_roll_fits_across) {
    // A4 portrait holds 297 - 2 x 10 - 12 - 10 = 255 mm of roll, each next page 245 more.
    const struct {
        const char *paper;
        double width, length;
        size_t pages;
        bool landscape;
    } cases[] = {
        {"a4", 127, 255, 1, false},  {"A4", 127, 255.01, 2, false},
        {"a4", 127, 500, 2, false},  {"a4", 127, 500.01, 3, false},
        {"a4", 127, 2080, 9, false}, {"Letter", 127, 2080, 10, false},
        {"a4", 200, 150, 1, true}, // too wide across a portrait page: turned
    };
    for (const auto &c : cases) {
        std::string message;
        const auto layout = Page_cuts(Plain_roll(c.width, c.length), *Find_paper(c.paper), message);
        ASSERT_TRUE(layout) << message;
        EXPECT_EQ(layout->Starts.size(), c.pages) << c.paper << " " << c.length;
        EXPECT_EQ(layout->Page_width > layout->Page_height, c.landscape) << c.width;
        // Every millimetre of roll is on a page, and consecutive pages share the overlap.
        const double useful = layout->Useful_length;
        EXPECT_GE(layout->Starts.back() + useful, c.length);
        for (size_t k = 1; k < layout->Starts.size(); ++k)
            EXPECT_NEAR(layout->Starts[k - 1] + useful - layout->Starts[k], Pages_overlap, 1e-9);
        EXPECT_NEAR(layout->Left * 2 + c.width, layout->Page_width, 1e-9); // centred
    }
    std::string message;
    EXPECT_FALSE(Page_cuts(Plain_roll(300, 100), *Find_paper("a4"), message));
    EXPECT_EQ(message, "The roll is 300 mm wide: it does not fit across a A4 page");
    EXPECT_FALSE(Page_cuts(Plain_roll(127, 0), *Find_paper("a4"), message));
    EXPECT_EQ(Find_paper("a3"), nullptr);
}

TEST(Draw_page, each_page_shows_its_stretch_of_holes_folds_marks_title_and_number) {
    Roll_geometry roll = Plain_roll(127, 400);
    roll.Axes = {6.3, 10.5};
    roll.Whole_holes = {{4.8, 10, 7.8, 20}, {9, 240, 12, 260}}; // the second crosses pages
    roll.Plis = {160, 320};
    std::string message;
    const Page_layout layout = *Page_cuts(roll, *Find_paper("a4"), message);
    ASSERT_EQ(layout.Starts.size(), 2u);
    Fake_page_writer writer;
    for (int page = 0; page < 2; ++page)
        Draw_page(roll, layout, page, writer.Pages.emplace_back());
    const Fake_page_surface &first = writer.Pages[0], &second = writer.Pages[1];
    const double x0 = layout.Left, y0 = layout.Top;

    EXPECT_EQ(first.Texts[0].Text, "piece.mid    Page 1 of 2");
    EXPECT_EQ(second.Texts[0].Text, "piece.mid    Page 2 of 2");
    EXPECT_NE(first.Texts[1].Text.find("Print at 100 % (actual size)"), std::string::npos);
    // Holes at their place on the page, the crossing one cut at each page's stretch.
    ASSERT_EQ(first.Rectangles.size(), 2u);
    EXPECT_NEAR(first.Rectangles[0].X1, x0 + 4.8, 1e-9);
    EXPECT_NEAR(first.Rectangles[0].Y1, y0 + 10, 1e-9);
    EXPECT_NEAR(first.Rectangles[0].Y2, y0 + 20, 1e-9);
    EXPECT_NEAR(first.Rectangles[1].Y2, y0 + 255, 1e-9);
    ASSERT_EQ(second.Rectangles.size(), 1u);
    EXPECT_NEAR(second.Rectangles[0].Y1, y0 + 0, 1e-9); // page 2 starts at 245 mm
    EXPECT_NEAR(second.Rectangles[0].Y2, y0 + 15, 1e-9);
    auto lines_at = [](const Fake_page_surface &page, double y, Colour colour) {
        int n = 0;
        for (const auto &l : page.Lines)
            n += l.Y1 == y && l.Y2 == y && l.Paint == colour;
        return n;
    };
    const Colour blue{0, 0, 255}, red{220, 0, 0};
    EXPECT_EQ(lines_at(first, y0 + 160, blue), 1); // fold at 160 on page 1
    EXPECT_EQ(lines_at(second, y0 + 75, blue), 1); // fold at 320 on page 2
    EXPECT_EQ(lines_at(first, y0 + 245, red), 3);  // page 2 begins: a dotted line and two crosses
    EXPECT_EQ(lines_at(second, y0 + 10, red), 3);  // page 1 ends
    // Both edges and the two track axes over each page's stretch.
    int vertical = 0;
    for (const auto &l : first.Lines)
        vertical += l.X1 == l.X2 && l.Y1 == y0 && l.Y2 == y0 + 255;
    EXPECT_EQ(vertical, 4);
}

TEST(Svg_roll, writes_the_cut_holes_the_outline_and_the_folds_on_layers_in_millimetres) {
    Roll_geometry roll = Plain_roll(127.5, 480);
    roll.Title = "A&B <\"rounds\">\x01\xff.mid";
    roll.Cut_holes = {{13.2, 0, 16.2, 15}, {13.2, 16.5, 16.2, 31.5}};
    roll.Plis = {160, 320};
    const std::string svg = Svg_roll(roll);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"127.5mm\" height=\"480mm\" viewBox=\"0 0 127.5 480\""),
              std::string::npos);
    EXPECT_NE(svg.find("<title>A&amp;B &lt;&quot;rounds&quot;&gt; ?.mid</title>"),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"13.2\" y=\"16.5\" width=\"3\" height=\"15\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"0\" y1=\"320\" x2=\"127.5\" y2=\"320\"/>"), std::string::npos);
    EXPECT_NE(svg.find("inkscape:groupmode=\"layer\" inkscape:label=\"Fold lines\""),
              std::string::npos);
}

TEST(Export_roll, refuses_what_it_cannot_write_and_says_why) {
    Export_rig h;
    h.Note(0, 200, 57);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    Fake_page_writer pages;
    const std::string folder = h.Root.string();
    const struct {
        Export_choice choice;
        std::string message;
    } cases[] = {
        {{Format_export::Pdf, "A3", folder + "/roll.pdf"},
         "Roll not exported: unknown paper 'A3' (A4 or Letter)"},
        {{Format_export::Svg, "A4", folder + "/missing/roll.svg"},
         "Roll not exported: The file " + folder +
             "/missing/roll.svg could not be written (No such file or directory); the previous "
             "file is kept"},
        {{Format_export::Svg, "A4", ""}, "Roll not exported: no file name given"},
    };
    for (const auto &c : cases) {
        const Export_result result = Export_roll(h.Sources(), c.choice, pages);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message, c.message);
    }
    pages.Failure = "disk full";
    EXPECT_EQ(
        Export_roll(h.Sources(), {Format_export::Pdf, "a4", folder + "/roll.pdf"}, pages).Message,
        "Roll not exported: disk full");
    pages.Failure.clear();
    const Export_result printed =
        Export_roll(h.Sources(), {Format_export::Pdf, "letter", "roll.pdf"}, pages);
    EXPECT_TRUE(printed.Ok);
    EXPECT_EQ(printed.Message,
              "Roll exported: roll.pdf, 1 page of Letter. Print it at 100 % (actual size)");
    EXPECT_NEAR(pages.Width, 215.9, 1e-9);

    Export_rig off_scale; // every note off the scale: nothing to print or cut
    off_scale.Note(0, 200, 85);
    ASSERT_EQ(off_scale.Generate().Code, Code_generation::Without_note);
    EXPECT_EQ(Export_roll(off_scale.Sources(), {Format_export::Svg, "A4", folder + "/r.svg"}, pages)
                  .Message,
              "Roll not exported: the roll has no hole on any track");
    // A generation that could not lay out keeps the holes of the one before
    off_scale.Record.Type_machine = "Punch";
    off_scale.State.Parameters.Vitesse_carton = 0;
    off_scale.State.List_GC_Finale = h.State.List_GC_Finale;
    EXPECT_EQ(Export_roll(off_scale.Sources(), {Format_export::Svg, "A4", folder + "/r.svg"}, pages)
                  .Message,
              "Roll not exported: the roll has no hole on any track");
    off_scale.Piece.Longueur_nom = 0;
    EXPECT_EQ(Export_roll(off_scale.Sources(), {Format_export::Svg, "A4", folder + "/r.svg"}, pages)
                  .Message,
              "Roll not exported: no piece is open");
}

// A roll beyond an export's limits is refused before a page is painted or a file written.
TEST(Export_roll, a_roll_beyond_the_export_limits_is_refused_before_anything_is_drawn) {
    Export_rig longue; // one note at 500 s on a roll running 1000 mm/s: a roll of 500 m
    longue.Record.Vitcarton = "1000";
    longue.Record.longueur_pli = "0";
    longue.Note(500000, 500100, 57);
    ASSERT_EQ(longue.Generate().Code, Code_generation::Ok);
    Fake_page_writer pages;
    const std::string folder = longue.Root.string();
    EXPECT_EQ(
        Export_roll(longue.Sources(), {Format_export::Pdf, "A4", folder + "/roll.pdf"}, pages)
            .Message,
        "Roll not exported: the roll needs 2042 pages of A4; a printed roll has at most 2000 pages "
        "(the SVG export has no pages)");
    EXPECT_TRUE(pages.Path.empty());
    EXPECT_TRUE(
        Export_roll(longue.Sources(), {Format_export::Svg, "A4", folder + "/roll.svg"}, pages).Ok);

    Export_rig dense; // the holes of a cutting order past the limit, and just at it
    dense.Note(0, 200, 57);
    ASSERT_EQ(dense.Generate().Code, Code_generation::Ok);
    dense.State.List_GC_Finale.assign(Export_holes_max + 1, dense.State.List_GC_Finale.front());
    for (const Format_export format : {Format_export::Pdf, Format_export::Svg})
        EXPECT_EQ(Export_roll(dense.Sources(), {format, "A4", folder + "/dense"}, pages).Message,
                  "Roll not exported: the roll has 1000001 holes; an export holds at most 1000000");
    EXPECT_TRUE(pages.Path.empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/dense"));
    dense.State.List_GC_Finale.pop_back();
    EXPECT_TRUE(
        Export_roll(dense.Sources(), {Format_export::Pdf, "A4", folder + "/dense"}, pages).Ok);
}
