// The demo piece's roll through Qt's PDF writer, rendered back with pdftoppm: its holes lie
// where their millimetres say on the page the tiling gives, and the page count follows the
// roll; its SVG parsed as XML holds exactly the holes of the G-code file.
#include "../layout/Layout_harness.h"
#include "export/Export_roll.h"
#include "export/Pages_roll.h"
#include "midi/Midi_conversion.h"
#include "platform/fake/Fake_page_surface.h"
#include "platform/qt/Qt_pdf_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>

using namespace tamvik;

namespace {

// One pixel is 25.4 / 150 = 0.17 mm, so the tolerance of half a pixel used below is under 0.09 mm
// on paper.
constexpr double Dpi = 150;
double Px(double mm) {
    return mm * Dpi / 25.4;
}

// The scale and the machine are set before the conversion and the generation that read them. A
// constructor cannot use the ASSERT macros, which return, so a failed step is reported and the
// test goes on.
struct Demo_rig : Layout_harness {
    explicit Demo_rig(const char *machine = "Laser") {
        Scale.Echelle_largeur = 3.0;
        Record.Type_machine = machine;
        Piece.File_title = "frere-jacques.mid";
        Midi_conversion conversion(std::string(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid",
                                   Liste_tran);
        Fake_pointer pointer;
        Convertit_midi(conversion, Progress, pointer);
        EXPECT_EQ(conversion.Code_erreur_midi, 0) << conversion.Erreur_midi;
        EXPECT_EQ(Generate().Code, Code_generation::Ok);
    }
    Export_sources Sources() const { return {Liste_tran, State, Record, Scale, Piece}; }
    std::string File(const char *name) const { return (Root / name).string(); }
};

QString Tool(const char *name) {
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: scripts/setup.sh installs poppler-utils";
    return path;
}

// Gives the tool's standard output; its error output appears only in the failure message. A failed
// run is reported without stopping, and the caller then works on whatever text came out.
QString Run(const char *tool, const QStringList &args) {
    QProcess process;
    process.start(Tool(tool), args);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool;
    EXPECT_EQ(process.exitCode(), 0) << tool << " " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns 0 pages and leaves `size` as it was when pdfinfo prints no such lines.
int Pdf_pages(const std::string &pdf, QString *size) {
    int pages = 0;
    for (const QString &line : Run("pdfinfo", {QString::fromStdString(pdf)}).split('\n')) {
        if (line.startsWith("Pages:"))
            pages = line.mid(6).trimmed().toInt();
        if (line.startsWith("Page size:"))
            *size = line.mid(10).trimmed();
    }
    return pages;
}

// Pages count from 0 here and from 1 in pdftoppm. With -singlefile the image is named after the
// stem alone, so the next call with the same stem replaces it; it is loaded before returning.
QImage Page_image(const std::string &pdf, int page, const std::string &stem) {
    const QString n = QString::number(page + 1);
    Run("pdftoppm", {"-r", QString::number(Dpi), "-f", n, "-l", n, "-singlefile", "-png",
                     QString::fromStdString(pdf), QString::fromStdString(stem)});
    return QImage(QString::fromStdString(stem) + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// From 0 for white to 1 for black. At the edge of a black shape this is about the share of the
// pixel that the shape covers.
double Darkness(const QImage &image, int x, int y) {
    return 1.0 - qGray(image.pixel(x, y)) / 255.0;
}

// The two edges of the dark run across [from, to] along a row or a column, in pixels: a
// partly covered pixel places the edge inside it.
std::pair<double, double> Dark_run(const QImage &image, int from, int to, int fixed, bool row) {
    auto d = [&](int i) { return row ? Darkness(image, i, fixed) : Darkness(image, fixed, i); };
    int first = -1, last = -1;
    // The threshold skips nearly white pixels, those with a grey above 242. Only the outermost
    // dark pixels count, so other ink in the range would move an edge: callers look just 6 pixels
    // beyond the hole.
    for (int i = from; i <= to; ++i)
        if (d(i) > 0.05) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return {-1, -1};
    // A first pixel 100 with darkness 0.25 puts the edge at 100.75; a last pixel 117 with darkness
    // 0.5 puts the other at 117.5. Fully dark end pixels give their outer borders.
    return {first + 1 - d(first), last + d(last)};
}

// The centre of a thin dark line crossing a row near `expected` (pixels).
double Line_centre(const QImage &image, double expected, int y) {
    double sum = 0, weighted = 0;
    for (int x = static_cast<int>(expected) - 4; x <= static_cast<int>(expected) + 4; ++x) {
        sum += Darkness(image, x, y);
        // Pixel x spans x to x + 1, so its middle is x + 0.5: equal darkness in pixels 10 and 11
        // gives a centre of 11.
        weighted += Darkness(image, x, y) * (x + 0.5);
    }
    return sum > 0 ? weighted / sum : -1;
}

// A printed hole well inside the stretch that page `page` alone shows, with nothing else
// drawn near its ends: no other hole of its track, no fold line.
const Rectangle_mm *Clear_hole(const Roll_geometry &roll, const Page_layout &layout, size_t page) {
    // Both ends of a page's stretch are shared with its neighbours. On A4, with 255 mm of roll and
    // an overlap of 10, this keeps the holes between 15 and 240 mm from the page's start.
    const double from = layout.Starts[page] + Pages_overlap + 5;
    const double to = layout.Starts[page] + layout.Useful_length - Pages_overlap - 5;
    for (const Rectangle_mm &r : roll.Whole_holes) {
        bool clear = r.Y1 >= from && r.Y2 <= to;
        // Holes of the same track share their X1. The 2 mm kept free exceed the 6 pixels, about 1
        // mm, that the measurement looks past each end.
        for (const Rectangle_mm &o : roll.Whole_holes)
            clear = clear && (&o == &r || o.X1 != r.X1 || o.Y2 < r.Y1 - 2 || o.Y1 > r.Y2 + 2);
        for (double fold : roll.Plis)
            clear = clear && (fold < r.Y1 - 2 || fold > r.Y2 + 2);
        // The pointer refers into the caller's roll and is valid only as long as that roll is.
        if (clear)
            return &r;
    }
    return nullptr;
}

} // namespace

TEST(Printed_roll, the_demo_holes_lie_at_their_millimetres_on_their_page_at_true_size) {
    Demo_rig h;
    const Roll_geometry roll = Roll_geometry_of(h.Sources());
    for (const char *paper : {"A4", "Letter"}) {
        std::string message;
        const Page_layout layout = *Page_cuts(roll, *Find_paper(paper), message);
        const std::string pdf = h.File("roll.pdf");
        Qt_pdf_writer writer;
        const Export_result result =
            Export_roll(h.Sources(), {Format_export::Pdf, paper, pdf}, writer);
        ASSERT_TRUE(result.Ok) << result.Message;
        // 2080 mm of roll: 9 pages of A4 (255 mm each, 245 new), 10 of Letter (227.4, 217.4).
        QString size;
        // Eight pages of A4 reach 255 + 7 x 245 = 1970 mm, nine reach 2215; nine of Letter reach
        // 1966.6 mm, ten reach 2184.
        EXPECT_EQ(Pdf_pages(pdf, &size), std::string(paper) == "A4" ? 9 : 10) << paper;
        EXPECT_EQ(static_cast<size_t>(Pdf_pages(pdf, &size)), layout.Starts.size());
        // pdfinfo gives points of 1/72 inch: 210 x 297 mm is 595.3 x 841.9.
        EXPECT_TRUE(size.contains(std::string(paper) == "A4" ? "595 x 842" : "612 x 792"))
            << size.toStdString();

        // The last page holds only the blank end of the book: the one before it has holes.
        for (size_t page : {size_t{0}, size_t{3}, layout.Starts.size() - 2}) {
            const Rectangle_mm *hole = Clear_hole(roll, layout, page);
            ASSERT_NE(hole, nullptr) << "page " << page;
            const QImage image = Page_image(pdf, static_cast<int>(page), h.File("page"));
            ASSERT_FALSE(image.isNull());
            EXPECT_NEAR(image.width(), Px(layout.Page_width), 1.0);
            const double x1 = Px(layout.Left + hole->X1), x2 = Px(layout.Left + hole->X2);
            // From roll to page: take off where the page starts, add the top margin. The page of
            // index 3 starts at 735 mm on A4, so a hole at 800 lies 65 mm below the margin.
            const double y1 = Px(layout.Top + hole->Y1 - layout.Starts[page]);
            const double y2 = Px(layout.Top + hole->Y2 - layout.Starts[page]);
            const int row = static_cast<int>((y1 + y2) / 2);
            // Tracks are 4.2 mm apart and holes 3 mm wide, so a neighbour's hole begins 1.2 mm
            // away, just outside these 6 pixels.
            const auto across =
                Dark_run(image, static_cast<int>(x1) - 6, static_cast<int>(x2) + 6, row, true);
            EXPECT_NEAR(across.first, x1, 0.5) << paper << " page " << page + 1;
            EXPECT_NEAR(across.second, x2, 0.5) << paper << " page " << page + 1;
            // A quarter of the way across the 3 mm hole. Its middle would not do: the track's axis
            // line runs there and would lengthen the dark run past both ends.
            const int column = static_cast<int>(Px(layout.Left + hole->X1 + 0.75));
            const auto along =
                Dark_run(image, static_cast<int>(y1) - 6, static_cast<int>(y2) + 6, column, false);
            EXPECT_NEAR(along.first, y1, 0.5) << paper << " page " << page + 1;
            EXPECT_NEAR(along.second, y2, 0.5) << paper << " page " << page + 1;
            // The roll's edges are its width apart: the print is at 1:1.
            const double left = Line_centre(image, Px(layout.Left), row);
            const double right = Line_centre(image, Px(layout.Left + roll.Width), row);
            EXPECT_NEAR(left, Px(layout.Left), 0.5);
            // The distance between the edges does not depend on where the roll sits on the page.
            // Its 127.3 mm are 752 pixels, so a scale wrong by 1 % would show as 7.5 pixels.
            EXPECT_NEAR(right - left, Px(roll.Width), 0.5);
        }
    }
}

namespace {

struct Svg_content {
    std::vector<Rectangle_mm> Holes;
    int Fold_lines = 0;
    std::vector<std::string> Layers;
};

// Goes through the elements in document order and counts a shape for the layer opened last, so the
// rectangle of another layer, such as the outline, is not taken for a hole.
Svg_content Read_svg(const std::string &path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Attributes are matched by their namespace, whatever prefix the file binds to it.
    const QString inkscape = "http://www.inkscape.org/namespaces/inkscape";
    Svg_content svg;
    QString layer;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"g" && a.value(inkscape, "groupmode") == u"layer") {
            layer = a.value("id").toString();
            svg.Layers.push_back(a.value(inkscape, "label").toString().toStdString());
        } else if (xml.name() == u"rect" && layer == "holes") {
            const double x = a.value("x").toDouble(), y = a.value("y").toDouble();
            svg.Holes.push_back(
                {x, y, x + a.value("width").toDouble(), y + a.value("height").toDouble()});
        } else if (xml.name() == u"line" && layer == "folds") {
            ++svg.Fold_lines;
        }
    }
    // The reader also reports its end on malformed XML, so only this check tells a complete file
    // from one that broke off.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// For "G0 X13.2 Y60" and 'Y' this gives 60. A missing letter gives NaN, which fails any
// EXPECT_NEAR and so cannot pass for a coordinate.
double Word(const QString &line, QChar letter) {
    for (const QString &word : line.split(' '))
        if (word.startsWith(letter))
            return word.mid(1).toDouble();
    return NAN;
}

} // namespace

TEST(Svg_export, its_hole_rectangles_are_exactly_the_holes_of_the_gcode_file) {
    for (const char *machine : {"Laser", "Punch"}) {
        Demo_rig h(machine);
        const bool laser = std::string(machine) == "Laser";
        const std::string path = h.File("roll.svg");
        Fake_page_writer unused;
        ASSERT_TRUE(Export_roll(h.Sources(), {Format_export::Svg, "A4", path}, unused).Ok);
        const Svg_content svg = Read_svg(path);
        EXPECT_EQ(svg.Layers, (std::vector<std::string>{"Roll outline", "Holes", "Fold lines"}));
        EXPECT_EQ(svg.Fold_lines, 12); // 13 folds of 160 mm

        // Each hole of the file: a G0 to its corner (laser) or to the strike (punch).
        QFile gcode(QString::fromStdString(h.State.Gcode_file));
        ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(gcode.readAll()).split("\r\n");
        std::vector<Rectangle_mm> file_holes;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("G0 X")) {
                // The laser goes round the hole: the line after the G0 carries the far X and the
                // one after that the far Y, which together with the starting corner make the
                // rectangle.
                if (laser)
                    file_holes.push_back({Word(lines[i], 'X'), Word(lines[i], 'Y'),
                                          Word(lines[i + 1], 'X'), Word(lines[i + 2], 'Y')});
                else
                    file_holes.push_back({Word(lines[i], 'X'), Word(lines[i], 'Y'), 0, 0});
            }
        // Guards against a comparison of two nearly empty lists, which would prove little.
        ASSERT_GT(file_holes.size(), 100u);
        // Has to stop the test on a difference, as the loop below uses one index for both lists.
        // Equal indices also mean that the SVG keeps the cutting order of the file.
        ASSERT_EQ(svg.Holes.size(), file_holes.size()) << machine;
        for (size_t i = 0; i < file_holes.size(); ++i) {
            const Rectangle_mm &s = svg.Holes[i], &g = file_holes[i];
            if (laser) {
                EXPECT_NEAR(s.X1, g.X1, 0.001) << i;
                EXPECT_NEAR(s.Y1, g.Y1, 0.001) << i;
                EXPECT_NEAR(s.X2, g.X2, 0.001) << i;
                EXPECT_NEAR(s.Y2, g.Y2, 0.001) << i;
            } else { // the strike's centre
                // A punch line tells only where the tool strikes, so the middle of the SVG
                // rectangle is compared and the two zeros stored above go unread.
                EXPECT_NEAR((s.X1 + s.X2) / 2, g.X1, 0.001) << i;
                EXPECT_NEAR((s.Y1 + s.Y2) / 2, g.Y1, 0.001) << i;
            }
        }
    }
}

int main(int argc, char **argv) {
    // Has to be set before the application object, which picks its platform when constructed;
    // offscreen lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
