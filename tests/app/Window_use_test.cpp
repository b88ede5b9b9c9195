// The main window used as a person uses it: shown, with real key and mouse events on its
// widgets, and fake-grbl on a pseudo-terminal as the board behind port 3.
#include "Open_dialog.h"
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "tests/support/Fake_board.h"
#include "tests/support/Midi_writer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Drives the window by events and compares what comes out at four places: the widgets, the form's
// state, the message list and the traffic the board received. The fixture gives each of its tests
// a new board process and a started, active window. The tests at the end build their own, because
// they need other board options or watch the start itself. In all of them the device override
// comes before Start, and the board steps are waited for before the window is worked with. Actions
// that run as procedures are waited for before their results are read.
struct Shown_window : ::testing::Test {
    // Members are destroyed in reverse order: the window goes first, while the terminator it
    // points to and the board it talks to still exist.
    test::Fake_board Board{FAKE_GRBL_PATH, {"--verbose", "--laser-mode"}};
    Fake_terminator Terminator;
    Main_window Window{&Terminator};
    QLineEdit *Console = nullptr;
    QLineEdit *Port_field = nullptr;

    // A fatal failure here keeps the test body from running, so the tests may use Console and
    // Port_field without checking them for null.
    void SetUp() override {
        Set_serial_device_override(3, Board.Path);
        Window.Start();
        ASSERT_TRUE(test::Wait_for_the_board_steps(Window));
        // Qt reports a focus widget only for the active window, so without this wait the focus
        // checks and the keys sent to the focus would depend on timing.
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Console = Window.findChild<QLineEdit *>("Console_text");
        Port_field = Window.findChild<QLineEdit *>("AdressePort");
        ASSERT_TRUE(Console && Port_field);
        ASSERT_TRUE(Window.Form().Link_status().Connecte) << "fake-grbl was not detected on port 3";
    }
    void TearDown() override { Window.close(); }

    QString Messages() const {
        return Window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    }
    // What fake-grbl received so far (its --verbose traffic on standard error).
    QString Board_traffic() {
        // Waits at most 200 ms, then empties the buffer: each call returns only what arrived since
        // the previous one. A call whose result is dropped therefore marks a starting point for
        // the next.
        Board.Process.waitForReadyRead(200);
        return QString::fromUtf8(Board.Process.readAllStandardError());
    }
    // Selects all and deletes it, from the keyboard.
    static void Erase(QLineEdit *field) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // A failed assertion leaves only this helper, not the test that called it; the test is marked
    // as failed but its next steps still run.
    void Click_into(QWidget *field) {
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
};

} // namespace

TEST_F(Shown_window, the_console_takes_what_is_typed_and_enter_sends_it) {
    Click_into(Console);
    EXPECT_EQ(Console->text().toStdString(), ""); // the click removed the hint
    const double zoom = Window.Form().View().Facteur_zoom;
    QTest::keyClicks(Console, "G1 X10");
    EXPECT_EQ(Console->text().toStdString(), "G1 X10");
    QTest::keyClick(Console, Qt::Key_Return);
    ASSERT_TRUE(test::Wait_for_the_procedures(Window));
    // Grbl answers (G1 without a feed rate is its error 22).
    EXPECT_TRUE(Messages().contains(QRegularExpression("G1 X10\n(ok|error:\\d+)\n")));
    EXPECT_TRUE(Board_traffic().contains("G1 X10"));

    // The next key starts a fresh command; "$$" comes back annotated.
    QTest::keyClicks(Console, "$$");
    EXPECT_EQ(Console->text().toStdString(), "$$");
    // Key_Enter is the keypad's key, Key_Return above the main one; both have to send the command.
    QTest::keyClick(Console, Qt::Key_Enter);
    ASSERT_TRUE(test::Wait_for_the_procedures(Window));
    EXPECT_TRUE(Messages().contains(" (Step pulse time)"));
    EXPECT_TRUE(Messages().contains(" (X-axis max. travel)"));

    // Slow typing, upper case and the signs Grbl uses, with the cursor where it was put.
    Click_into(Console);
    // The 30 ms between keys let the event loop run, so a refresh of the window that rewrote the
    // field while someone types would show up here.
    QTest::keyClicks(Console, "abcdef", Qt::NoModifier, 30);
    EXPECT_EQ(Console->text().toStdString(), "abcdef");
    Erase(Console);
    QTest::keyClicks(Console, "$J=G91X+5?!");
    EXPECT_EQ(Console->text().toStdString(), "$J=G91X+5?!");
    // A field rewritten between keys would lose the cursor's place: the text would then end in "G4
    // P1 " instead of beginning with it.
    QTest::keyClick(Console, Qt::Key_Home);
    QTest::keyClicks(Console, "G4 P1 ");
    EXPECT_EQ(Console->text().toStdString(), "G4 P1 $J=G91X+5?!");
    EXPECT_EQ(Window.Form().View().Facteur_zoom, zoom); // g, h, j and p did not reach the view

    // A paste through the clipboard arrives.
    Erase(Console);
    QApplication::clipboard()->setText("G0 X5 Y5");
    QTest::keyClick(Console, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Console->text().toStdString(), "G0 X5 Y5");
    // The form keeps its own copy of the console text, and it has to follow a paste as well as
    // single keys.
    EXPECT_EQ(Window.Form().Link_status().Console_text, "G0 X5 Y5");
}

TEST_F(Shown_window, plain_keys_in_a_text_field_stay_there_and_alt_keys_still_act) {
    auto *scroll = Window.findChild<QScrollBar *>("Scroll_bar");
    ASSERT_NE(scroll, nullptr);
    test::Open_through_dialog(Window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    Window.activateWindow(); // back from the dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    // Away from both ends, so that an arrow key leaking to the roll would show in either
    // direction; at 0 a leaked Left would go unnoticed. The file is opened first because without a
    // roll the bar's maximum is 0 and this value would not hold.
    scroll->setValue(100); // a roll to scroll on
    const double zoom = Window.Form().View().Facteur_zoom;
    Click_into(Console);
    QTest::keyClicks(Console, "G1 X10");
    // Two steps left from the end of "G1 X10" put the cursor between X and 1, so the 5 gives "G1
    // X510". Had the arrows gone to the roll, the text would be "G1 X105".
    QTest::keyClick(Console, Qt::Key_Left);
    QTest::keyClick(Console, Qt::Key_Left);
    QTest::keyClicks(Console, "5");
    EXPECT_EQ(Console->text().toStdString(), "G1 X510");
    QTest::keyClick(Console, Qt::Key_Right);
    EXPECT_EQ(scroll->value(), 100);
    EXPECT_EQ(Window.Form().View().Facteur_zoom, zoom);
    EXPECT_EQ(QApplication::focusWidget(), Console);

    // Alt+Z homes X from inside the console; the field keeps its text and the focus.
    Board_traffic();
    QTest::keyClick(Console, Qt::Key_Z, Qt::AltModifier);
    // The traffic was emptied just before the key, so this $HX cannot be left over from the start.
    EXPECT_TRUE(Board_traffic().contains("$HX"));
    EXPECT_EQ(Console->text().toStdString(), "G1 X510");
    EXPECT_EQ(QApplication::focusWidget(), Console);

    // The port field: arrows move its cursor, letters are typed into it.
    Click_into(Port_field);
    QTest::keyClick(Port_field, Qt::Key_End);
    QTest::keyClick(Port_field, Qt::Key_Left);
    // The field holds the single character 3: End puts the cursor at 1 and Left at 0. An arrow
    // taken by the roll would leave it at 1 and move the bar from 100.
    EXPECT_EQ(Port_field->cursorPosition(), 0);
    EXPECT_EQ(scroll->value(), 100);
    QTest::keyClick(Port_field, Qt::Key_End);
    QTest::keyClicks(Port_field, "h");
    EXPECT_EQ(Port_field->text().toStdString(), "3h");
    EXPECT_EQ(Window.Form().View().Facteur_zoom, zoom);
}

TEST_F(Shown_window, a_file_that_is_no_midi_file_stops_at_its_error_and_leaves_nothing_ready) {
    auto *punch = Window.findChild<QPushButton *>("Punch_button");
    // A good file comes first, so that the bad one has a roll, a G-code file and an enabled button
    // to take away.
    test::Open_through_dialog(Window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    ASSERT_TRUE(punch->isEnabled());
    const std::string width = Window.Form().Settings().Fourchette;
    QTemporaryDir folder;
    const QString letter = folder.path() + "/letter.mid";
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("This is no music.\n");
    // QFile buffers what is written; closing puts the text on the disk before the window reads it.
    file.close();
    test::Open_through_dialog(Window, letter);
    // Compared with the end of the list, not just looked for in it: a message from any later step
    // of the generation would fail here.
    EXPECT_TRUE(Messages().endsWith("Gcode generation for laser perforator\n"
                                    "Midifile corrupt: header MThd not in file.\n"))
        << Messages().toStdString();
    EXPECT_FALSE(punch->isEnabled());
    EXPECT_EQ(Window.Form().Generation().Gcode_file, "");
    EXPECT_EQ(Window.Form().Settings().Fourchette, width); // no width searched or stored
    // The demo's roll is gone from the view: grey, and no scrolling.
    auto *picture = Window.findChild<QWidget *>("Roll_picture");
    const QImage shown = picture->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(128, 128, 128));
    EXPECT_EQ(Window.findChild<QScrollBar *>("Scroll_bar")->maximum(), 0);
}

// Back from the open dialog, with the keys in the console: the roll must be clicked.
void Open_and_leave_the_focus_in(Main_window &window, const QString &piece, QWidget *field) {
    test::Open_through_dialog(window, piece);
    // The dialog had the activation. Until the window has it back, setFocus would not make the
    // field the application's focus widget.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
}

TEST_F(Shown_window, a_mark_click_says_what_it_does_and_delete_or_the_zoom_menu_clears_the_marks) {
    Open_and_leave_the_focus_in(Window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid",
                                Console);
    Form1 &form = Window.Form();
    const std::string whole = form.Generation().Gcode_file;
    // Kept to check later that clearing the marks brings back this very file name, by the key and
    // by the menu.
    ASSERT_TRUE(whole.ends_with("/frere-jacques.mid.gcode"));
    auto *picture = Window.findChild<QWidget *>("Roll_picture");
    // The picture's height stands for 400 units at any window size. At the starting zoom a
    // millimetre is 3 units, so in a picture 800 pixels high a unit is 2 pixels and the 100 mm
    // mark lies at x = 600. This holds only while the roll is scrolled to its beginning.
    const double pixels_per_unit = picture->height() / 400.0;
    const auto at_mm = [&](double mm) { return QPoint(int(mm * 3 * pixels_per_unit), 50); };
    const QString before = Messages();
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at_mm(100));
    EXPECT_EQ(QApplication::focusWidget(), picture);
    EXPECT_FALSE(form.Piece().Has_marks()); // the click gave the focus, nothing else
    EXPECT_EQ(Messages(), before);

    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at_mm(100));
    // The decimal sign may be a point or a comma, after the locale. The click falls on a whole
    // pixel, so the last digit of 0.10 m is left open.
    EXPECT_TRUE(Messages().contains(QRegularExpression(
        "Start mark at 0[.,]1\\d m: only the roll between the start and end marks is generated, "
        "punched and played; Delete clears the marks\nGcode writing between marks\n")));
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ShiftModifier, at_mm(300));
    EXPECT_TRUE(
        Messages().contains(QRegularExpression("End mark at 0[.,]\\d\\d m: only the roll")));
    // The part between the marks goes under a file name of its own, distinct from that of the
    // whole roll.
    EXPECT_TRUE(form.Generation().Gcode_file.ends_with("/frere-jacques.mid_between marks.gcode"));
    EXPECT_TRUE(Window.findChild<QPushButton *>("Punch_button")->isEnabled());

    QTest::keyClick(picture, Qt::Key_Delete);
    EXPECT_FALSE(form.Piece().Has_marks());
    EXPECT_TRUE(Messages().contains("Marks cleared: the whole roll is generated again\n"));
    EXPECT_EQ(form.Generation().Gcode_file, whole);
    EXPECT_TRUE(Window.findChild<QPushButton *>("Punch_button")->isEnabled());

    // The same from the roll's context menu.
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, at_mm(200));
    ASSERT_TRUE(form.Piece().Has_end_mark());
    QTest::mouseClick(picture, Qt::RightButton, Qt::NoModifier, at_mm(50));
    auto *menu = Window.findChild<QMenu *>("zoom");
    // The entry's place is asked for only once the menu is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *clear = Window.findChild<QAction *>("Efface_marques");
    ASSERT_NE(clear, nullptr);
    // The & of the shortcut letter is taken out, so the check holds wherever it stands in the
    // text.
    EXPECT_EQ(QString(clear->text()).remove('&').toStdString(), "Clear marks (Delete)");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(clear).center());
    EXPECT_FALSE(form.Piece().Has_marks());
    EXPECT_EQ(form.Generation().Gcode_file, whole);
}

TEST_F(Shown_window, home_end_and_the_zoom_keys_keep_the_view_on_the_roll) {
    Open_and_leave_the_focus_in(Window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid",
                                Console);
    Form1 &form = Window.Form();
    auto *picture = Window.findChild<QWidget *>("Roll_picture");
    auto *scroll = Window.findChild<QScrollBar *>("Scroll_bar");
    QTest::mouseClick(picture, Qt::MiddleButton); // the focus, and no mark
    ASSERT_EQ(QApplication::focusWidget(), picture);
    EXPECT_FALSE(form.Piece().Has_marks());
    // The picture's width in the same units as its height of 400: 1000 by 500 pixels show 800
    // units.
    const double window_units = picture->width() * 400.0 / picture->height();
    // The roll's end at the window's right edge, within one bar step.
    const auto end_at_right_edge = [&] {
        // One bar step is 4 units. A roll ending at 1000 mm lies at 3000 units at zoom 3; with the
        // bar at 550 the view starts at 2200 and the end falls at 800, the right edge of a window
        // 800 units wide. A result above 796 and up to 800 passes, since the bar cannot stop
        // between two steps.
        const double end = form.View().Facteur_zoom * form.View().Roll_end - 4.0 * scroll->value();
        return end <= window_units && end > window_units - 4;
    };
    // With H adding 1 to the zoom, 21 passes lead from 3 to 24 and the last three press against
    // the limit. The message about it must still appear once only. Each pass checks both ends of
    // the roll before it zooms, so every zoom on the way is covered.
    for (int press = 0; press < 24; ++press) {
        QTest::keyClick(picture, Qt::Key_End);
        EXPECT_EQ(scroll->value(), scroll->maximum());
        EXPECT_TRUE(end_at_right_edge()) << form.View().Facteur_zoom;
        QTest::keyClick(picture, Qt::Key_Right); // no further
        EXPECT_EQ(scroll->value(), scroll->maximum());
        QTest::keyClick(picture, Qt::Key_Home);
        EXPECT_EQ(scroll->value(), 0);
        QTest::keyClick(picture, Qt::Key_H);
    }
    EXPECT_EQ(form.View().Facteur_zoom, 24);
    EXPECT_EQ(Messages().count("The view cannot zoom in further: 24 is its largest zoom"), 1);
    QTest::keyClick(picture, Qt::Key_J);
    EXPECT_EQ(form.View().Facteur_zoom, 3);
    // From 3, two presses reach 1 and two more are refused, again with a single message.
    for (int press = 0; press < 4; ++press)
        QTest::keyClick(picture, Qt::Key_G);
    EXPECT_EQ(form.View().Facteur_zoom, 1);
    EXPECT_EQ(Messages().count("The view cannot zoom out further: 1 is its smallest zoom"), 1);
    QTest::keyClick(picture, Qt::Key_End);
    EXPECT_TRUE(end_at_right_edge()); // at zoom 1 too
}

TEST_F(Shown_window, a_36_m_roll_is_shown_whole_and_zooms_in_on_the_part_shown) {
    // 600 s of music, 36 m at 60 mm/s: a second a quarter note, half of it sounding.
    test::Midi_track track;
    track.Tempo(0, 1000000);
    // A beat is 480 ticks, one second at this tempo: 240 ticks of sound, then 240 of rest before
    // the next note. Only the first note starts without the rest.
    for (int beat = 0; beat < 600; ++beat)
        track.Note_on(beat == 0 ? 0 : 240, 0, 60 + beat % 12, 100).Note_off(240, 0, 60 + beat % 12);
    track.End();
    const test::Bytes bytes = test::Midi_file(0, 480, {track});
    QTemporaryDir folder;
    const QString piece = folder.path() + "/long.mid";
    QFile midi(piece);
    ASSERT_TRUE(midi.open(QIODevice::WriteOnly));
    midi.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    midi.close();
    Open_and_leave_the_focus_in(Window, piece, Console);
    Form1 &form = Window.Form();
    // The last note ends after 599.5 s, which is 35,970 mm at 60 mm/s; a roll cut short would stay
    // under this bound.
    EXPECT_GT(form.View().Roll_end, 35000);
    EXPECT_FALSE(Messages().contains("past its end"));
    auto *picture = Window.findChild<QWidget *>("Roll_picture");
    auto *scroll = Window.findChild<QScrollBar *>("Scroll_bar");
    QTest::mouseClick(picture, Qt::MiddleButton);
    QTest::keyClick(picture, Qt::Key_End);
    // The left edge in millimetres: bar steps of 4 units, divided by the zoom of 3. With the bar
    // at 26,000 this is 34,666.7 mm.
    const double left_mm = 4.0 * scroll->value() / 3;
    QTest::keyClick(picture, Qt::Key_H); // at the roll's end, zoomed in on it
    EXPECT_EQ(form.View().Facteur_zoom, 4);
    // At zoom 4 a bar step is exactly 1 mm, so the bar has to move to about 34,667 to keep the
    // same edge. The tolerance is that one step.
    EXPECT_NEAR(4.0 * scroll->value() / 4, left_mm, 1);
    // What the window shows there is cardboard with holes, not the grey beyond the roll.
    const QImage shown = picture->grab().toImage();
    int cardboard = 0;
    // Looks at every tenth pixel of a row near the top, where holes may interrupt the cardboard
    // colour.
    for (int x = 0; x < shown.width(); x += 10)
        cardboard += shown.pixelColor(x, shown.height() / 20) == QColor(216, 181, 141);
    // More than half of the samples must be cardboard: over 50 of the 100 taken in a picture 1000
    // pixels wide.
    EXPECT_GT(cardboard, shown.width() / 20);
}

TEST(Window_start, the_window_appears_first_then_the_board_is_asked_with_the_busy_pointer) {
    test::Fake_board slow_board(FAKE_GRBL_PATH, {"--boot", "800"}); // banner after 0.8 s
    Set_serial_device_override(3, slow_board.Path);
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    EXPECT_TRUE(window.isVisible());
    // Start has to return before the board is dealt with; the slow banner keeps that moment long
    // enough to be seen.
    EXPECT_FALSE(window.Form().Machine_started());
    bool busy_while_asking = false;
    QTimer look;
    // Runs inside the wait below, the only time the event loop turns. One sighting of the wait
    // cursor is enough, and looks after the machine has started no longer count.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!window.Form().Machine_started() && QApplication::overrideCursor())
            busy_while_asking |= QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    // A look every 20 ms gives some 40 chances during the 800 ms before the banner.
    look.start(20);
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    EXPECT_TRUE(busy_while_asking);
    // Override cursors are stacked in Qt, so null means that each one set was also taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.Form().Link_status().Connecte);
    // The scale message of the settings comes first, then what the board answered.
    const QString text = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    const qsizetype scale = text.indexOf("Standard 27-29 notes Varnel");
    // indexOf gives -1 for a missing text, which would pass the comparison below as "earlier";
    // this line rules that out.
    EXPECT_GE(scale, 0);
    EXPECT_LT(scale, text.indexOf("Grbl 1.1"));
    window.close();
}

// The hole starts of a G-code text: the moves that go to a hole.
QStringList Hole_moves(const QByteArray &text) {
    // Keeps the order of the moves, so comparing two results compares the rolls hole by hole.
    // Trimming removes a carriage return that would make equal moves differ.
    QStringList moves;
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith("G0 X"))
            moves << QString::fromUtf8(line.trimmed());
    return moves;
}

TEST(Window_scale, a_scale_picked_then_punch_sends_the_roll_of_the_new_scale) {
    QTemporaryDir folder;
    const QString log = folder.path() + "/received.log";
    // The log lies in the folder declared above the board, so the folder is removed only after the
    // board object is gone.
    test::Fake_board board(FAKE_GRBL_PATH, {"--laser-mode", "--log", log});
    Set_serial_device_override(3, board.Path);
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    ASSERT_TRUE(window.Form().Link_status().Connecte);
    // Notes on tracks of both scales.
    test::Midi_track track;
    track.Tempo(0, 500000);
    for (int key : {60, 62, 64, 65, 67, 69})
        track.Note_on(0, 0, key, 100).Note_off(480, 0, key);
    track.End();
    const test::Bytes bytes = test::Midi_file(0, 480, {track});
    const QString piece = folder.path() + "/scales.mid";
    QFile midi(piece);
    ASSERT_TRUE(midi.open(QIODevice::WriteOnly));
    midi.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    midi.close();
    test::Open_through_dialog(window, piece);
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    ASSERT_TRUE(punch->isEnabled());
    // The path is taken once: the roll of the second scale is read through this same object. It
    // has to be closed in between, because an open QFile cannot be opened again.
    QFile gcode(QString::fromStdString(window.Form().Generation().Gcode_file));
    ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
    const QStringList varnel = Hole_moves(gcode.readAll());
    gcode.close();

    ASSERT_TRUE(test::Click_menu_entry(window, window.findChild<QAction *>("Param_perf")));
    auto *scale = window.findChild<QComboBox *>("Standard");
    ASSERT_NE(scale, nullptr);
    auto pick = [&](const QString &name) {
        // Picks the entry with a real click in the open list. The rectangle is in the viewport's
        // coordinates, so the click goes to the viewport and not to the view.
        scale->showPopup();
        QAbstractItemView *view = scale->view();
        const QRect where = view->visualRect(view->model()->index(scale->findText(name), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where.center());
    };
    pick("Kestrow 20");
    // Checked with no wait after the pick: the button must already be off before the new
    // generation has run. The click that follows must then start no job.
    EXPECT_FALSE(punch->isEnabled()); // the roll of the previous scale cannot be sent
    QTest::mouseClick(punch, Qt::LeftButton);
    EXPECT_FALSE(window.Form().Job().Job_actif);
    ASSERT_TRUE(QTest::qWaitFor([&] { return punch->isEnabled(); }, 5000));
    ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
    const QStringList kestrow = Hole_moves(gcode.readAll());
    ASSERT_FALSE(kestrow.isEmpty());
    // If both scales gave the same moves, the comparison with the board's log could not tell which
    // roll was sent.
    EXPECT_NE(kestrow, varnel);

    QTest::mouseClick(punch, Qt::LeftButton);
    const auto said = [&] {
        return window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return said().contains("End of punch"); }, 30000))
        << said().toStdString();
    QFile received(log);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    QStringList sent;
    // The log puts "> " before a line it received; dropping these two characters gives the form
    // Hole_moves returns, so "> G0 X5" becomes "G0 X5".
    for (const QByteArray &entry : received.readAll().split('\n'))
        if (entry.startsWith("> G0 X"))
            sent << QString::fromUtf8(entry.mid(2).trimmed());
    // Equal lists mean that every hole move arrived once and in order, with none from the earlier
    // scale.
    EXPECT_EQ(sent, kestrow);
    pick("Varnel 27-29"); // the scale the other tests of this HOME start from
    window.close();
}
