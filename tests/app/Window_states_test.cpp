// The connection states as the window tells them, the focus at start, the read-only
// fields and the Alt keys in every window, used with real keys and clicks.
#include "Open_dialog.h"
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "tests/support/Fake_board.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Every port names a device that does not exist, as on a computer with no board plugged.
void No_ports() {
    // Covers 0 to 32 inclusive, as the search goes through the port numbers from 32. Call this
    // before pointing one port at a test device, because it would overwrite that choice.
    for (int n = 0; n <= 32; ++n)
        Set_serial_device_override(n, "/nonexistent/tamvik-port-" + std::to_string(n));
}

struct Started_window {
    Fake_terminator Terminator;
    Main_window Window{&Terminator};

    Started_window() {
        Window.Start();
        EXPECT_TRUE(test::Wait_for_the_board_steps(Window));
        EXPECT_TRUE(test::Wait_for_the_procedures(Window));
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    ~Started_window() { Window.close(); }
    QString Messages() const {
        return Window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    }
    template <typename T> T *Get(const char *name) const {
        T *found = Window.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Indicator() const { return Get<QLabel>("Link_indicator")->toolTip(); }
    // Types `text` over the port field's text with real keys, then Return.
    QLineEdit *Enter_port(const QString &text) {
        auto *field = Get<QLineEdit>("AdressePort");
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::qWait(150); // the window's refresh runs meanwhile: it leaves the typing alone
        EXPECT_EQ(field->text(), text);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(test::Wait_for_the_procedures(Window));
        return field;
    }
};

QString Stored_port() {
    QSettings stored(QSettings::IniFormat, QSettings::UserScope, "Tamvik", "Tamvik");
    return stored.value("Startup/Port").toString();
}

} // namespace

TEST(Window_without_machine,
     says_once_that_none_was_found_keeps_the_port_and_the_console_takes_no_key) {
    No_ports();
    Started_window shown;
    EXPECT_EQ(shown.Messages().count("No machine found"), 1) << shown.Messages().toStdString();
    EXPECT_EQ(shown.Get<QLineEdit>("AdressePort")->text(), "3"); // not the 0 the search ended on
    EXPECT_EQ(shown.Window.Form().Settings().AdressePort, "3");
    EXPECT_EQ(shown.Indicator(), "No machine connected");

    // The keys reach the roll at once: h zooms, and the port field is left alone.
    QWidget *picture = shown.Get<QWidget>("Roll_picture");
    EXPECT_EQ(QApplication::focusWidget(), picture);
    const double zoom = shown.Window.Form().View().Facteur_zoom;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
    EXPECT_GT(shown.Window.Form().View().Facteur_zoom, zoom);
    EXPECT_EQ(shown.Get<QLineEdit>("AdressePort")->text(), "3");

    // The elapsed time cannot be typed into.
    auto *elapsed = shown.Get<QLineEdit>("Elapsed_time");
    QTest::mouseClick(elapsed, Qt::LeftButton);
    QTest::keyClicks(elapsed, "g");
    EXPECT_EQ(elapsed->text(), "Time");

    // The console says once that no machine is there, and keeps its text.
    auto *console = shown.Get<QLineEdit>("Console_text");
    QTest::mouseClick(console, Qt::LeftButton);
    QTest::keyClicks(console, "G1 X");
    EXPECT_EQ(console->text(), "Grbl command");
    EXPECT_EQ(shown.Messages().count("Machine not connected"), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no box

    // COM is a button with a tooltip; a click searches again and says so again.
    auto *com = shown.Get<QToolButton>("Search_ports_button");
    EXPECT_FALSE(com->toolTip().isEmpty());
    QTest::mouseClick(com, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
    EXPECT_EQ(shown.Messages().count("No machine found"), 2);
    EXPECT_EQ(shown.Get<QLineEdit>("AdressePort")->text(), "3");
}

TEST(Window_without_machine, a_device_that_cannot_be_opened_gives_the_systems_reason_once) {
    No_ports();
    QTemporaryDir folder; // a folder is no serial device: the system refuses to open it
    Set_serial_device_override(3, folder.path().toStdString());
    Started_window shown;
    // The system's own reason follows the last colon. It is left out of the comparison because its
    // wording depends on the system.
    const QString said = "The machine's port cannot be opened: " + folder.path() + ": ";
    EXPECT_EQ(shown.Messages().count(said), 1) << shown.Messages().toStdString();
    EXPECT_EQ(shown.Messages().count("No machine found"), 1);
    EXPECT_EQ(shown.Indicator(), "No machine connected");
}

TEST(Window_board, a_board_without_grbl_is_not_green_and_open_stays_available) {
    test::Fake_board silent(FAKE_GRBL_PATH, {"--silent"});
    No_ports();
    Set_serial_device_override(3, silent.Path);
    Started_window shown;
    EXPECT_TRUE(shown.Messages().contains("No Grbl on this board"))
        << shown.Messages().toStdString();
    EXPECT_EQ(shown.Indicator(), "A board answered, but it runs no Grbl");
    EXPECT_TRUE(shown.Get<QAction>("Ouvre_midi")->isEnabled());
}

TEST(Window_board, alt_keys_act_in_the_settings_dialog_and_type_nothing) {
    test::Fake_board board(FAKE_GRBL_PATH, {"--verbose"});
    Set_serial_device_override(3, board.Path);
    Started_window shown;
    ASSERT_EQ(shown.Indicator(), "Grbl answered: the machine is connected");
    const auto traffic = [&] {
        board.Process.waitForReadyRead(200);
        return QString::fromUtf8(board.Process.readAllStandardError());
    };
    traffic();
    ASSERT_TRUE(test::Click_menu_entry(shown.Window, shown.Get<QAction>("Param_perf")));
    auto *speed = shown.Get<QLineEdit>("VitesseF");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(speed->window()));
    speed->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(speed->window()));
    QTest::mouseClick(speed, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), speed);
    const QString before = speed->text();
    QTest::keyClick(speed, Qt::Key_Z, Qt::AltModifier); // homes X
    QTest::keyClick(speed, Qt::Key_P, Qt::AltModifier); // the test shot
    QTest::keyClick(speed, Qt::Key_X, Qt::AltModifier); // no machine key: nothing at all
    ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
    EXPECT_EQ(speed->text(), before);
    EXPECT_EQ(QApplication::focusWidget(), speed);
    const QString sent = traffic();
    EXPECT_TRUE(sent.contains("$HX")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("M03")) << sent.toStdString();

    // The same in the transpose dialog, opened over the window.
    QString typed;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *shift = dialog->findChild<QSpinBox *>("Transposition")) {
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog)) {
                shift->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                                Qt::AltModifier); // its line
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
                typed = shift->cleanText();
            }
        }
        dialog->reject();
    });
    ASSERT_TRUE(test::Click_menu_entry(shown.Window, shown.Get<QAction>("Transpose")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
    EXPECT_EQ(typed, "0");
    EXPECT_TRUE(traffic().contains("$HX"));
}

// No dialog runs an event loop of its own: each menu returns at once with its dialog shown,
// and the program's one loop goes on (a job streaming meanwhile is not run inside it).
TEST(Window_board, every_dialog_is_opened_and_its_menu_returns_at_once) {
    No_ports();
    Started_window shown;
    for (const char *entry : {"Ouvre_midi", "Export_roll", "Transpose"}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(test::Click_menu_entry(shown.Window, shown.Get<QAction>(entry)));
        QDialog *dialog = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QDialog *>(top); found && found->isVisible())
                dialog = found;
        ASSERT_NE(dialog, nullptr) << "the menu returned with its dialog up";
        EXPECT_TRUE(dialog->isModal());
        QTest::keyClick(dialog, Qt::Key_Escape); // the user closes it
        EXPECT_TRUE(test::Wait_for_the_procedures(shown.Window));
    }
}

// The desktop's conventions, by real events: a MIDI file dropped on the window opens, the
// title names it and it joins File > Recent files, which opens it again; Ctrl+Plus and
// Ctrl+Minus zoom, F1 shows the keys, Ctrl+Q quits; the window's size comes back next time.
TEST(Window_board, drops_recent_files_keys_and_the_windows_size_as_the_desktop_has_them) {
    No_ports();
    QTemporaryDir folder;
    const QString piece = folder.path() + "/song.midi";
    ASSERT_TRUE(QFile::copy(QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid", piece));
    QSize size_closed;
    {
        Started_window shown;
        QMimeData data;
        data.setUrls(
            {QUrl::fromLocalFile(piece), QUrl::fromLocalFile(folder.path() + "/notes.txt")});
        const QPoint middle = shown.Window.rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&shown.Window, &enter);
        EXPECT_TRUE(enter.isAccepted()) << "a MIDI file is taken";
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&shown.Window, &drop);
        ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
        EXPECT_EQ(shown.Window.Form().Piece().Fichier_midi, piece.toStdString())
            << shown.Messages().toStdString();
        shown.Window.Refresh();
        EXPECT_EQ(shown.Window.windowTitle(), QString::fromUtf8("song.midi \u2014 Tamvik"));
        auto *recent = shown.Get<QAction>("Recent_files")->menu();
        ASSERT_NE(recent, nullptr);
        ASSERT_EQ(recent->actions().size(), 1);
        EXPECT_EQ(recent->actions().front()->text(), piece);

        const double zoom = shown.Window.Form().View().Facteur_zoom;
        shown.Window.Form().Focus_roll_picture();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_GT(shown.Window.Form().View().Facteur_zoom, zoom);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(shown.Window.Form().View().Facteur_zoom, zoom);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the roll lets the focus go on
        EXPECT_NE(QApplication::focusWidget(), shown.Window.findChild<QWidget *>("Roll_picture"));
        QWidget *next = QApplication::focusWidget();
        QTest::keyClick(next, Qt::Key_Backtab);
        EXPECT_NE(QApplication::focusWidget(), next);
        shown.Window.Form().Focus_roll_picture();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        auto *keys = shown.Window.findChild<QMessageBox *>("Keys_help_box");
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(keys->isVisible());
        keys->close();

        // The recent file opens again.
        ASSERT_TRUE(test::Click_menu_entry(shown.Window, recent->actions().front()));
        ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
        EXPECT_EQ(shown.Window.Form().Piece().Fichier_midi, piece.toStdString());

        shown.Window.resize(777, 555);
        size_closed = shown.Window.size();
        shown.Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.Window));
        shown.Window.Form().Focus_roll_picture();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(shown.Window.isVisible()) << "Ctrl+Q quits";
    }
    Started_window again;
    EXPECT_EQ(again.Window.size(), size_closed);
}

TEST(Window_board, the_menus_open_with_their_alt_letters) {
    No_ports();
    Started_window shown;
    for (const auto &[key, first] :
         {std::pair{Qt::Key_F, "Ouvre_midi"}, std::pair{Qt::Key_T, "Param_perf"},
          std::pair{Qt::Key_H, "Keys_help"}}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << first;
        EXPECT_TRUE(menu->actions().contains(shown.Get<QAction>(first))) << first;
        menu->close();
    }
}

TEST(Window_board, a_long_quoted_file_name_opens_and_leaves_the_buttons_where_they_were) {
    test::Fake_board board(FAKE_GRBL_PATH, {});
    Set_serial_device_override(3, board.Path);
    Started_window shown;
    auto *punch = shown.Get<QPushButton>("Punch_button");
    const QRect where = punch->geometry();
    QTemporaryDir folder;
    const QString piece = folder.path() +
                          "/the \"Frere Jacques\" of a very long name that the panel "
                          "cannot show on one line at all.mid";
    ASSERT_TRUE(QFile::copy(QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid", piece));
    QStringList filters;
    QTimer look; // the open dialog's filters, seen as the user sees them
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
                filters = dialog->nameFilters();
    });
    look.start(10);
    test::Open_through_dialog(shown.Window, piece);
    look.stop();
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters.front(),
              "MIDI and resume files (*.mid *.MID *.midi *.MIDI *.kar *.KAR *.rep)");
    EXPECT_EQ(shown.Window.Form().Piece().Fichier_midi, piece.toStdString())
        << shown.Messages().toStdString();
    EXPECT_TRUE(punch->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown.Get<QLabel>("Punched_file")->toolTip() == piece; }, 1000));
    EXPECT_EQ(punch->geometry(), where);
    EXPECT_EQ(shown.Get<QPlainTextEdit>("user_msg_list")->wordWrapMode(), QTextOption::WordWrap);
    // Back from the dialog the keys are the roll's again.
    shown.Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.Window));
    EXPECT_EQ(QApplication::focusWidget(), shown.Get<QWidget>("Roll_picture"));
}

TEST(Window_port_field, a_device_path_typed_with_return_connects_and_is_kept) {
    test::Fake_board board(FAKE_GRBL_PATH, {});
    ASSERT_FALSE(board.Path.empty());
    No_ports();
    {
        Started_window shown;
        ASSERT_EQ(shown.Indicator(), "No machine connected");
        QLineEdit *field = shown.Enter_port(QString::fromStdString(board.Path));
        EXPECT_EQ(shown.Indicator(), "Grbl answered: the machine is connected")
            << shown.Messages().toStdString();
        EXPECT_TRUE(shown.Get<QLabel>("Link_indicator")->styleSheet().contains("rgb(0, 255, 0)"));
        EXPECT_TRUE(shown.Messages().contains("Grbl 1.1h ['$' for help]"));
        EXPECT_EQ(field->text().toStdString(), board.Path);
    }
    EXPECT_EQ(Stored_port().toStdString(), board.Path);
    {
        Started_window again; // the stored path is the port at the next start
        EXPECT_EQ(again.Indicator(), "Grbl answered: the machine is connected")
            << again.Messages().toStdString();
    }
    board.Process.kill();
    ASSERT_TRUE(board.Process.waitForFinished(2000));
    {
        Started_window gone; // its terminal went with it: said, and the path is kept
        const QString said =
            "The machine's port cannot be opened: " + QString::fromStdString(board.Path) + ": ";
        EXPECT_EQ(gone.Messages().count(said), 1) << gone.Messages().toStdString();
        EXPECT_EQ(gone.Messages().count("No machine found"), 1);
        EXPECT_EQ(gone.Get<QLineEdit>("AdressePort")->text().toStdString(), board.Path);
        gone.Enter_port("3"); // a number takes over from the path
    }
    EXPECT_EQ(Stored_port(), "3");
}

TEST(Window_port_field, what_cannot_be_used_is_said_and_the_port_is_kept) {
    No_ports();
    {
        Started_window shown;
        const struct {
            const char *Typed, *Said, *Kept;
        } cases[] = {
            {"/dev/tamvik-no-such-port",
             "The machine's port cannot be opened: /dev/tamvik-no-such-port: ", "3"},
            {"ttyUSB0",
             "\"ttyUSB0\" names no port: a device is named by its full path, here /dev/ttyUSB0",
             "3"},
            // A number acts as it is typed: the 4 was port 4 before the 0 came.
            {"40", "There is no port 40: ", "4"},
        };
        for (const auto &c : cases) {
            QLineEdit *field = shown.Enter_port(c.Typed);
            EXPECT_EQ(shown.Messages().count(c.Said), 1) << c.Typed << "\n"
                                                         << shown.Messages().toStdString();
            EXPECT_EQ(field->text(), c.Kept) << c.Typed;
            EXPECT_EQ(shown.Window.Form().Settings().AdressePort, c.Kept) << c.Typed;
            EXPECT_EQ(shown.Indicator(), "No machine connected") << c.Typed;
        }
        // Left for the console instead of Return, the field takes what it holds all the same.
        auto *field = shown.Get<QLineEdit>("AdressePort");
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "/dev/tamvik-other");
        QWidget elsewhere; // another window used meanwhile: the typing stays as it was
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        QTest::qWait(150);
        shown.Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.Window));
        EXPECT_EQ(field->text(), "/dev/tamvik-other");
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "-port");
        QTest::mouseClick(shown.Get<QLineEdit>("Console_text"), Qt::LeftButton);
        ASSERT_TRUE(test::Wait_for_the_procedures(shown.Window));
        EXPECT_EQ(shown.Messages().count("cannot be opened: /dev/tamvik-other-port: "), 1);
        EXPECT_EQ(field->text(), "4");
    }
    EXPECT_EQ(Stored_port(), "4") << "the last port that could be used";
}
