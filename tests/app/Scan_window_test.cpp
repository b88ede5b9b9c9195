// File > Copy a book from scans... used as a person uses it, with real clicks and keys: the
// images added through the file dialog, the book read by tamvik-cli-scan as a child process
// while the main window goes on handling its events, the report in the message list and the
// book opened with its damaged holes marked where the report places them; the corners of a
// photo set and moved on the image with the mouse; a scan cancelled, closed, and a helper
// that is not installed.
#include "../scan/Scan_rig.h"
#include "Offscreen_home.h"
#include "Open_dialog.h"
#include "app/Corner_picker.h"
#include "app/Main_window.h"
#include "app/Roll_view_widget.h"
#include "app/Scan_dialog.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "view/Roll_colours.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

QTemporaryDir *Home = nullptr;

const std::string Demo = TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid";

struct Scan_window : ::testing::Test {
    Fake_terminator Terminator;
    std::unique_ptr<Main_window> Window;
    QTemporaryDir Folder;
    Scan_dialog *Dialog = nullptr;

    void SetUp() override {
        for (int n = 0; n <= 32; ++n) // no board: the start-up search finds none at once
            Set_serial_device_override(n, "/nonexistent/tamvik-port-" + std::to_string(n));
        Window = std::make_unique<Main_window>(&Terminator);
        Window->Start();
        ASSERT_TRUE(test::Wait_for_the_board_steps(*Window));
        ASSERT_TRUE(test::Wait_for_the_procedures(*Window));
        Activate(Window.get());
    }
    void TearDown() override {
        Window->close();
        Window.reset();
        Set_scan_helper_override("");
    }
    static void Activate(QWidget *window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    template <typename T> T *Get(const char *name) const {
        T *found = Dialog->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Messages() const {
        return Window->findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    }

    // File > Copy a book from scans... clicked: the scan window comes up beside the main one.
    void Open_scan_window() {
        ASSERT_TRUE(test::Click_menu_entry(*Window, Window->findChild<QAction *>("Copy_book")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                Dialog = Window->findChild<Scan_dialog *>("Scan_dialog");
                return Dialog && Dialog->isVisible();
            },
            5000));
        Activate(Dialog);
    }
    // Add images... clicked, and the files named in the file dialog's name field.
    void Add_images(const QStringList &paths) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *files = Dialog->findChild<QFileDialog *>("Scan_image_files");
            if (!files || !files->isVisible())
                return;
            QStringList quoted;
            for (const QString &path : paths)
                quoted << '"' + path + '"';
            test::Type_file_name(*files, *files->findChild<QLineEdit *>("fileNameEdit"),
                                 quoted.join(' '));
        });
        answer.start(50);
        const int before = Get<QListWidget>("Scan_images")->count();
        QTest::mouseClick(Get<QPushButton>("Scan_add"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Get<QListWidget>("Scan_images")->count() == before + paths.size(); },
            10000));
    }
    // Read the book clicked; waits until the scan and the opening it starts have ended.
    void Read_the_book() {
        QTest::mouseClick(Get<QPushButton>("Scan_read"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->Scanning(); }, 60000));
        EXPECT_TRUE(test::Wait_for_the_procedures(*Window));
    }
    // A stand-in for tamvik-cli-scan: `body`, a shell script's lines, run with its arguments.
    QString Helper_script(const QString &body) {
        const QString path = Folder.filePath("tamvik-cli-scan");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        return path;
    }
};

// Where the report places the first damaged hole: "  at Y mm along, X mm across, track N".
struct Report_place {
    double Y = 0, X = 0;
};
std::optional<Report_place> First_damaged(const QString &messages) {
    const QRegularExpression place(
        "Damaged holes: 1\\n  at ([0-9.]+) mm along, ([0-9.]+) mm across, track 11");
    const QRegularExpressionMatch found = place.match(messages);
    if (!found.hasMatch())
        return std::nullopt;
    return Report_place{found.captured(1).toDouble(), found.captured(2).toDouble()};
}

bool Colour_near(const QImage &image, QPointF at, Colour colour) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = image.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
            if (c == QColor(colour.Red, colour.Green, colour.Blue))
                return true;
        }
    return false;
}

} // namespace

TEST_F(Scan_window, reads_a_book_beside_the_working_window_and_marks_its_damaged_hole) {
    // The demo piece's book, a damaged hole and a patch on no track added after its last note.
    test::Scan_rig rig;
    rig.Load_file(Demo);
    Roll_geometry roll = rig.Book();
    const double y = roll.Length - 60;
    roll.Cut_holes.push_back({28.8, y, 30.0, y + 6});       // between tracks 5 and 6
    roll.Cut_holes.push_back({47.4, y + 20, 49.2, y + 30}); // track 11, 1.8 mm of 3
    const QString image = QString::fromStdString(
        test::Write_pieces(test::Render_book(roll, {300, false, 0}), 1, 0, 300,
                           Folder.path().toStdString(), "book", "png")[0]);
    // tamvik-cli-scan, held until the test has used the main window meanwhile.
    const QString go = Folder.filePath("go");
    Set_scan_helper_override(
        Helper_script("i=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 300 ]; do sleep 0.1; " +
                      "i=$((i+1)); done\nexec '" TAMVIK_CLI_SCAN_PATH "' \"$@\"")
            .toStdString());

    Open_scan_window();
    Add_images({image});
    const QString midi = Folder.filePath("book_1.mid"); // beside the image, named after it
    EXPECT_EQ(Get<QLineEdit>("Scan_output")->text(), midi);
    ASSERT_TRUE(test::Choose_in_list(*Get<QComboBox>("Scan_scale"), "Varnel 27-29"));
    QTest::mouseClick(Get<QPushButton>("Scan_read"), Qt::LeftButton);
    ASSERT_TRUE(Dialog->Scanning());
    EXPECT_FALSE(Get<QPushButton>("Scan_read")->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("Scan_cancel")->isEnabled());

    // Meanwhile the main window takes its keys: h on the roll zooms in.
    Activate(Window.get());
    QWidget *picture = Window->findChild<QWidget *>("Roll_picture");
    QTest::mouseClick(picture, Qt::LeftButton); // gives it the focus only
    const double zoom = Window->Form().View().Facteur_zoom;
    QTest::keyClick(picture, Qt::Key_H);
    EXPECT_GT(Window->Form().View().Facteur_zoom, zoom);
    EXPECT_TRUE(Dialog->Scanning());
    EXPECT_TRUE(Messages().contains("Reading the book from 1 image..."));

    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->Scanning(); }, 60000));
    ASSERT_TRUE(test::Wait_for_the_procedures(*Window));
    const QString messages = Messages();
    EXPECT_TRUE(messages.contains("Image 1 of 1, book_1.png: cardboard")) << messages.toStdString();
    EXPECT_TRUE(messages.contains("Written: " + midi)) << messages.toStdString();
    EXPECT_FALSE(messages.contains("The book was read on the scale"));
    // The book opened like any piece.
    EXPECT_EQ(Window->Form().Piece().Fichier_midi, midi.toStdString());
    EXPECT_EQ(Window->windowTitle(), QString::fromUtf8("book_1.mid \u2014 Tamvik"));
    EXPECT_TRUE(Window->Form().Generation().Punch_button_enabled);

    // Its damaged hole marked on the roll where the report places it, over the hole drawn.
    const std::optional<Report_place> reported = First_damaged(messages);
    ASSERT_TRUE(reported) << messages.toStdString();
    QTest::keyClick(picture, Qt::Key_End); // the roll's end, where the hole is
    auto *roll_view = Window->findChild<Roll_view_widget *>("Roll_view");
    const std::vector<QPointF> marks = roll_view->Book_mark_points();
    ASSERT_EQ(marks.size(), 2u); // the damaged hole, then the patch
    const Roll_view &view = Window->Form().View();
    const double scale = picture->height() / double(Picture_height);
    const double x = view.Strip_left[1] + reported->Y * view.Facteur_zoom,
                 across = Picture_height - Window->Form().Scale().Echelle_largeur * reported->X;
    EXPECT_NEAR(marks[0].x(), x * scale, view.Facteur_zoom * 0.1 * scale);
    EXPECT_NEAR(marks[0].y(), across * scale, 3 * 0.1 * scale);
    const QImage shown = picture->grab().toImage();
    ASSERT_LT(marks[0].x(), shown.width());
    EXPECT_TRUE(Colour_near(shown, marks[0] + QPointF(Demi_cote_marque_livre * scale, 0),
                            Damaged_hole_colour));
    EXPECT_TRUE(Colour_near(shown, marks[0] + QPointF(3 * scale, 0), Hole_colour));
    EXPECT_TRUE(Colour_near(shown, marks[1] + QPointF(Demi_cote_marque_livre * scale, 0),
                            Off_track_colour));
}

TEST_F(Scan_window, the_corners_clicked_and_dragged_on_a_photo_give_the_scan_its_edges) {
    // A book photographed without the backing beside it: its edges cannot be found.
    test::Scan_rig rig;
    rig.Load_file(Demo);
    const Roll_geometry roll = rig.Book();
    const double dpi = 150, ppm = dpi / 25.4;
    const QString image = QString::fromStdString(
        test::Write_pieces(test::Render_book(roll, {dpi, true, 600, 0}), 1, 0, dpi,
                           Folder.path().toStdString(), "photo", "png")[0]);
    Set_scan_helper_override(TAMVIK_CLI_SCAN_PATH);
    Open_scan_window();
    Dialog->resize(1000, 900);
    Add_images({image});
    Read_the_book();
    EXPECT_TRUE(Messages().contains("edges cannot be found")) << Messages().toStdString();
    EXPECT_FALSE(Messages().contains("Written:"));

    // The four corners clicked in any order, one of them first set wrong and dragged.
    auto *picker = Get<Corner_picker>("Scan_corners");
    ASSERT_TRUE(picker->Has_image());
    const double right = roll.Width * ppm - 4, top = 50 * ppm, foot = 500 * ppm;
    const QPointF corners[] = {{right, foot}, {4, top}, {right, top}, {4, foot}};
    const auto at = [&](QPointF pixel) { return picker->Widget_point(pixel).toPoint(); };
    for (const QPointF &corner : std::span(corners).first(3))
        QTest::mouseClick(picker, Qt::LeftButton, {}, at(corner));
    const QPointF wrong(right / 2, (top + foot) / 2);
    QTest::mouseClick(picker, Qt::LeftButton, {}, at(wrong));
    EXPECT_EQ(Get<QLabel>("Scan_corners_count")->text(), "Corners set on this image: 4 of 4");
    QTest::mouseClick(picker, Qt::LeftButton, {}, at({right / 3, top})); // a fifth: not set
    ASSERT_EQ(picker->Corners().size(), 4u);
    QTest::mousePress(picker, Qt::LeftButton, {}, at(wrong));
    QTest::mouseMove(picker, at((wrong + corners[3]) / 2));
    QTest::mouseMove(picker, at(corners[3]));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, at(corners[3]));
    const double pixel = 1 / (picker->Widget_point({1, 0}).x() - picker->Widget_point({0, 0}).x());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(picker->Corners()[i].x(), corners[i].x(), pixel) << i;
        EXPECT_NEAR(picker->Corners()[i].y(), corners[i].y(), pixel) << i;
    }
    Read_the_book();
    const QString messages = Messages();
    EXPECT_TRUE(messages.contains("Image 1 of 1, photo_1.png: cardboard"))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains("Written: " + Folder.filePath("photo_1.mid")))
        << messages.toStdString();
    EXPECT_EQ(Window->Form().Piece().Fichier_midi, Folder.filePath("photo_1.mid").toStdString());

    // Cleared, the corners are no longer given.
    QTest::mouseClick(Get<QPushButton>("Scan_clear_corners"), Qt::LeftButton);
    EXPECT_TRUE(picker->Corners().empty());
    EXPECT_EQ(Get<QLabel>("Scan_corners_count")->text(), "Corners set on this image: 0 of 4");
}

TEST_F(Scan_window, cancel_and_closing_stop_the_scan_and_a_missing_helper_is_named) {
    QFile(Folder.filePath("page.png")).open(QIODevice::WriteOnly); // the stand-in reads nothing
    Set_scan_helper_override(Helper_script("exec sleep 60").toStdString());
    Open_scan_window();
    Add_images({Folder.filePath("page.png")});
    const QString cancelled = "The scan of the book was cancelled: no MIDI file is opened";
    QTest::mouseClick(Get<QPushButton>("Scan_read"), Qt::LeftButton);
    ASSERT_TRUE(Dialog->Scanning());
    QTest::mouseClick(Get<QPushButton>("Scan_cancel"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->Scanning(); }, 10000));
    EXPECT_EQ(Messages().count(cancelled), 1);
    EXPECT_EQ(Get<QLabel>("Scan_status")->text(), cancelled);
    EXPECT_TRUE(Get<QPushButton>("Scan_read")->isEnabled());

    // Closing the scan window stops it too; opened again, it keeps its images.
    QTest::mouseClick(Get<QPushButton>("Scan_read"), Qt::LeftButton);
    ASSERT_TRUE(Dialog->Scanning());
    QTest::mouseClick(Get<QPushButton>("Scan_close"), Qt::LeftButton);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->Scanning(); }, 10000));
    EXPECT_EQ(Messages().count(cancelled), 2);
    Activate(Window.get());
    Open_scan_window();
    EXPECT_EQ(Get<QListWidget>("Scan_images")->count(), 1);

    // Without the helper the message says where it was looked for.
    Set_scan_helper_override("/nonexistent/tamvik-cli-scan");
    Read_the_book();
    EXPECT_TRUE(Messages().contains("The book cannot be read: tamvik-cli-scan, the helper that "
                                    "reads a book from its images, is not installed (looked in "
                                    "/nonexistent/tamvik-cli-scan)"))
        << Messages().toStdString();
    Set_scan_helper_override("");
    Read_the_book();
    EXPECT_TRUE(Messages().contains("is not installed (looked in " +
                                    QCoreApplication::applicationDirPath()))
        << Messages().toStdString();
}

int main(int argc, char **argv) {
    return tamvik::testing::Run_in_offscreen_home(argc, argv, Home);
}
