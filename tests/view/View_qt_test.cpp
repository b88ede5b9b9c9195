// The roll drawn through the real Qt surface and the real widget, offscreen.
#include "View_fixture.h"

#include "app/Roll_view_widget.h"
#include "platform/qt/Qt_png_writer.h"
#include "platform/qt/Qt_surface.h"
#include "view/Roll_colours.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tamvik;
using namespace tamvik::test;

namespace {

Colour Pixel(const QImage &image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

// Two holes: track 2 from 60 to 180 mm, track 20 from 240 to 300 mm (laser, zoom 3).
void Two_holes(View_fixture &f) {
    f.Holes = {{1000, 2, 3000, true}, {4000, 20, 5000, true}};
}

bool Travel_near(const QImage &image, int x, double y) {
    for (int dy = -2; dy <= 2; ++dy)
        if (Pixel(image, x, int(y) + dy) == Travel_colour)
            return true;
    return false;
}

} // namespace

TEST(Qt_surface, a_window_of_the_roll_shows_holes_background_and_travel_in_their_colours) {
    View_fixture f;
    Two_holes(f);
    Dessine_carton(f.View, f.Drawing.Surfaces(), f.Sources());
    Place_strips(f.View, 0);
    QImage image(1200, Picture_height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        Qt_surface surface(painter, image.width(), image.height());
        Draw_window(f.Drawing, f.View, surface, 0, image.width());
    }
    EXPECT_EQ(Pixel(image, 300, 356), Hole_colour);      // inside the first hole
    EXPECT_EQ(Pixel(image, 180, 352), Contour_colour);   // its outline
    EXPECT_EQ(Pixel(image, 700, 50), Background_colour); // cardboard
    // The travel line from the first hole's start (180, 360.4) to the second's (720, 133.6).
    EXPECT_TRUE(Travel_near(image, 450, 360.4 + (133.6 - 360.4) * 0.5));
}

TEST(Qt_surface, the_band_as_a_png_file) {
    View_fixture f;
    Two_holes(f);
    Dessine_carton(f.View, f.Drawing.Surfaces(), f.Sources());
    const auto path = std::filesystem::temp_directory_path() / "tamvik_view_band.png";
    std::string message;
    const int width = int(Band_length(f.View)) + 1;
    ASSERT_TRUE(Write_png(
        width, Picture_height, [&](Surface &s) { Draw_band(f.Drawing, f.View, s); }, path.string(),
        message))
        << message;
    const QImage image(QString::fromStdString(path.string()));
    ASSERT_EQ(image.width(), width);
    EXPECT_EQ(Pixel(image, 300, 356), Hole_colour);
    std::filesystem::remove(path);

    EXPECT_FALSE(Write_png(
        width, Picture_height, [](Surface &) {}, "/nonexistent-dir/roll.png", message));
    EXPECT_NE(message.find("/nonexistent-dir/roll.png"), std::string::npos) << message;
    EXPECT_FALSE(Write_png(
        0, Picture_height, [](Surface &) {}, path.string(), message));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Roll_view_widget, paints_the_strips_scrolls_with_its_bar_and_clicks_set_marks) {
    View_fixture f;
    Two_holes(f);
    f.Holes.push_back({30000, 5, 31000, true}); // the roll ends at 1860 mm: 5580 units
    auto ctx = f.Context();
    Redessine(ctx);
    Roll_view_widget widget;
    // The roll fills the picture's height: 400 pixels show it at one pixel per unit.
    widget.resize(1200, Picture_height + widget.Scroll_bar()->sizeHint().height());
    widget.Attach(ctx);
    Scroll_changed(ctx);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.Roll_picture()->setFocus(); // clicks then set marks
    QImage shown = widget.Roll_picture()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 300, 356), Hole_colour);
    // The bar ends where the roll's end meets the window's right edge.
    EXPECT_EQ(widget.Scroll_bar()->maximum(), (5580 - 1200) / 4);

    widget.Scroll_bar()->setValue(50); // 200 drawing units to the left
    EXPECT_EQ(f.View.Scroll_value, 50);
    shown = widget.Roll_picture()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 100, 356), Hole_colour);
    EXPECT_EQ(widget.Scroll_bar()->singleStep(), Arrow_step);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 200), QPointF(100, 200),
                      Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget.Roll_picture(), &press);
    EXPECT_DOUBLE_EQ(f.Piece.Marque_fin, (100 + 200) / 3.0 * 1000 / 60);

    bool menu = false;
    widget.Zoom_menu_requested = [&](const QPoint &) { menu = true; };
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(100, 200), QPointF(100, 200),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget.Roll_picture(), &right);
    EXPECT_TRUE(menu);

    // At the end the window shows the roll's end, then grey; a zoom moves the bar's end.
    widget.Scroll_bar()->setValue(widget.Scroll_bar()->maximum());
    shown = widget.Roll_picture()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 1195, 50), Background_colour);
    Zoom_in_Click(ctx);
    EXPECT_EQ(widget.Scroll_bar()->maximum(), (4 * 1860 - 1200) / 4);
    widget.resize(1600, widget.height());
    EXPECT_EQ(widget.Scroll_bar()->maximum(), (4 * 1860 - 1600) / 4);
    widget.Scroll_bar()->setValue(0);
    widget.resize(8000, widget.height()); // the whole roll fits: grey after its end
    EXPECT_EQ(widget.Scroll_bar()->maximum(), 0);
    shown = widget.Roll_picture()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 4 * 1860 + 20, 50), Off_band_colour);
}

TEST(Roll_view_widget, the_click_that_gives_the_roll_the_focus_sets_no_mark) {
    View_fixture f;
    Two_holes(f);
    auto ctx = f.Context();
    Redessine(ctx);
    QWidget window;
    auto *field = new QLineEdit(&window); // where the focus was, as the console
    auto *widget = new Roll_view_widget(&window);
    widget->setGeometry(0, 40, 1200, 440);
    widget->Attach(ctx);
    window.resize(1200, 480);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QWidget *picture = widget->Roll_picture();
    const QPoint at(int(300 * picture->height() / 400.0), 100);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(picture->hasFocus());
    EXPECT_EQ(f.Piece.Marque_debut, 0.0); // the focus only
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_GT(f.Piece.Marque_debut, 0.0); // now the mark
    field->setFocus();
    QTest::mouseClick(picture, Qt::MiddleButton, Qt::NoModifier, at); // the middle button too
    EXPECT_TRUE(picture->hasFocus());
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_LT(f.Piece.Marque_fin, Marque_fin_unset);
}

namespace {

// The paint events a widget receives and the part each repaints.
struct Paints : QObject {
    std::vector<QRect> Areas;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            Areas.push_back(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }
};

// True when the head's colour is painted on the mark's arm right of `centre` (the
// antialiased arm covers one of these rows whole).
bool Head_painted(const QImage &image, const QPointF &centre) {
    for (int dy = -1; dy <= 1; ++dy)
        if (Pixel(image, int(centre.x()) + 8, int(centre.y()) + dy) == Head_colour)
            return true;
    return false;
}

// What the screen shows of the widget: its backing store, as the partial repaints left it.
QImage On_screen(QWidget &widget) {
    QCoreApplication::processEvents();
    return widget.screen()->grabWindow(widget.winId()).toImage();
}

} // namespace

TEST(Roll_view_widget, the_heads_mark_stands_where_the_head_is_and_moves_with_it_and_the_roll) {
    View_fixture f;
    Two_holes(f);
    f.Holes.push_back({30000, 5, 31000, true}); // a roll longer than the window
    auto ctx = f.Context();
    Redessine(ctx);
    Roll_view_widget widget;
    widget.resize(1200, Picture_height + widget.Scroll_bar()->sizeHint().height());
    widget.Attach(ctx);
    Scroll_changed(ctx);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    Paints paints;
    widget.Roll_picture()->installEventFilter(&paints);
    EXPECT_FALSE(widget.Head_mark()); // nothing reported yet

    // The laser at the first hole's corner: track 2 (X 13.2 mm), 60 mm along the roll.
    widget.Show_head(Work_xy{13.2, 60});
    ASSERT_TRUE(widget.Head_mark());
    EXPECT_NEAR(widget.Head_mark()->x(), 180, 1e-6);
    EXPECT_NEAR(widget.Head_mark()->y(), 360.4, 1e-6);
    QImage shown = On_screen(widget);
    EXPECT_TRUE(Head_painted(shown, {180, 360.4}));
    // Only around the mark is painted again, and nothing while the head stands still.
    ASSERT_FALSE(paints.Areas.empty());
    for (const QRect &area : paints.Areas)
        EXPECT_LE(area.width(), 40) << area.width();
    paints.Areas.clear();
    widget.Show_head(Work_xy{13.2, 60});
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.Areas.empty());

    // The head moves: the mark goes with it and leaves no trace where it was.
    widget.Show_head(Work_xy{60, 120});
    ASSERT_TRUE(widget.Head_mark());
    EXPECT_NEAR(widget.Head_mark()->x(), 360, 1e-6);
    EXPECT_NEAR(widget.Head_mark()->y(), 220, 1e-6);
    shown = On_screen(widget);
    EXPECT_TRUE(Head_painted(shown, {360, 220}));
    EXPECT_FALSE(Head_painted(shown, {180, 360.4}));

    // The roll scrolls and zooms under a head standing still: the mark stays on its place.
    widget.Scroll_bar()->setValue(25); // 100 units to the left
    EXPECT_NEAR(widget.Head_mark()->x(), 260, 1e-6);
    Zoom_in_Click(ctx); // 4 units a mm, the same place at the left edge
    EXPECT_NEAR(widget.Head_mark()->x(), 4 * 120 - 4 * f.View.Scroll_value, 1e-6);
    shown = On_screen(widget);
    EXPECT_TRUE(Head_painted(shown, *widget.Head_mark()));

    // Hidden, and off the roll, there is no mark.
    const QPointF last = *widget.Head_mark();
    widget.Show_head(std::nullopt);
    EXPECT_FALSE(widget.Head_mark());
    EXPECT_FALSE(Head_painted(On_screen(widget), last));
    widget.Show_head(Work_xy{60, -5});
    EXPECT_FALSE(widget.Head_mark());
}

TEST(Roll_view_widget, the_books_marks_are_painted_at_their_place_while_their_piece_is_open) {
    View_fixture f;
    Two_holes(f);
    f.Piece.Fichier_midi = "/books/copy.mid";
    auto ctx = f.Context();
    Redessine(ctx);
    Roll_view_widget widget;
    widget.resize(1200, Picture_height + widget.Scroll_bar()->sizeHint().height());
    widget.Attach(ctx);
    Scroll_changed(ctx);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // A damaged hole at the first hole's start on track 2's axis (13.9 mm), and a patch on no
    // track 240 mm along, 70 mm across.
    widget.Show_book_marks("/books/copy.mid", {{1000, 13.9, true}, {4000, 70, false}});
    const std::vector<QPointF> points = widget.Book_mark_points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x(), 180, 1e-6);
    EXPECT_NEAR(points[0].y(), 400 - 3 * 13.9, 1e-6);
    EXPECT_NEAR(points[1].x(), 720, 1e-6);
    EXPECT_NEAR(points[1].y(), 400 - 3 * 70, 1e-6);
    const auto edge = [](const QPointF &centre) {
        return QPoint(int(centre.x() + Demi_cote_marque_livre), int(centre.y()));
    };
    QImage shown = widget.Roll_picture()->grab().toImage();
    EXPECT_EQ(Pixel(shown, edge(points[0]).x(), edge(points[0]).y()), Damaged_hole_colour);
    EXPECT_EQ(Pixel(shown, edge(points[1]).x(), edge(points[1]).y()), Off_track_colour);
    // Another piece open: the book's marks are not its own.
    f.Piece.Fichier_midi = "/books/other.mid";
    EXPECT_TRUE(widget.Book_mark_points().empty());
    shown = widget.Roll_picture()->grab().toImage();
    EXPECT_NE(Pixel(shown, edge(points[0]).x(), edge(points[0]).y()), Damaged_hole_colour);
}

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
