// Starts the real main window offscreen in a temporary HOME, closes it, and reads the
// settings file it wrote.
#include "Offscreen_home.h"
#include "Open_dialog.h"
#include "app/Main_window.h"
#include "machine/Key_help.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "tests/support/Form1_arrangements.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {
QTemporaryDir *Home = nullptr;
}

TEST(Main_window, starts_shows_the_scale_message_and_saves_every_key_on_close) {
    Fake_terminator terminator; // must not end the other test processes
    {
        Main_window window(&terminator);
        window.Start();
        EXPECT_EQ(window.windowTitle().toStdString(), Main_caption);
        auto *messages = window.findChild<QPlainTextEdit *>("user_msg_list");
        ASSERT_NE(messages, nullptr);
        EXPECT_TRUE(messages->toPlainText().contains("Standard 27-29 notes Varnel"));
        EXPECT_TRUE(window.close());
    }
    EXPECT_EQ(terminator.Calls, 1);
    QSettings stored(QSettings::IniFormat, QSettings::UserScope, "Tamvik", "Tamvik");
    EXPECT_TRUE(stored.fileName().startsWith(Home->path()));
    stored.beginGroup("Startup");
    for (const char *key :
         {"Port",          "Type_machine", "VitesseF",   "OrigineX",           "VitesseF_poin",
          "OrigineX_poin", "Lgponts",      "Dist_ponts", "Fourchette",         "Laser_mode",
          "L_poincon",     "Gen_entete",   "Standard",   "Laser_power",        "Vitcarton",
          "Ldecoupe",      "Dist_notes",   "Talon",      "duree_trou_poincon", "duree_metre_laser"})
        EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_EQ(stored.value("VitesseF").toString(), "800");
}

TEST(Main_window, opens_the_demo_piece_through_the_file_dialog_and_is_ready_to_punch) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    // The first dialog shows the documents folder, the next one the last piece's folder.
    EXPECT_EQ(test::Open_through_dialog(window, demo),
              QDir(Home->path() + "/Documents").absolutePath());
    EXPECT_TRUE(QFile::exists(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));
    auto *messages = window.findChild<QPlainTextEdit *>("user_msg_list");
    EXPECT_TRUE(messages->toPlainText().contains("Ready to punch"));
    EXPECT_TRUE(window.findChild<QPushButton *>("Punch_button")->isEnabled());
    EXPECT_EQ(test::Open_through_dialog(window, demo), QString(TAMVIK_SOURCE_DIR) + "/examples");

    // The key table reaches the roll view: h zooms in, j goes back to the default zoom.
    window.activateWindow();
    window.Form().Focus_roll_picture();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    for (const auto &[key, zoom] : {std::pair{Qt::Key_H, 4.0}, std::pair{Qt::Key_J, 3.0}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(window.Form().View().Facteur_zoom, zoom);
    }

    // "p" plays the piece through the built-in synthesizer (without a sound device the
    // message list says why); the Stop button, clicked while it plays, ends it.
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    auto *stop = window.findChild<QPushButton *>("Stop_button");
    bool held = false;
    double view_mm = 0, music_mm = 0; // where the view and the music are when Stop is clicked
    QElapsedTimer playing;
    QTimer::singleShot(300, [&] {
        held = !punch->isEnabled() && stop->isEnabled() && window.Form().Lecture_en_cours();
        Form1 &form = window.Form();
        view_mm = form.View().Scroll_value * Units_per_step / form.View().Facteur_zoom;
        music_mm = (form.Generation().Liste_play.front().Time + double(playing.elapsed())) *
                   form.Generation().Parameters.Vitesse_carton / 1000;
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    playing.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    EXPECT_TRUE(
        window.Form().Lecture_en_cours()); // the key returned; the playback runs on the loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Form().Lecture_en_cours(); }, 10000));
    EXPECT_TRUE(held);
    EXPECT_LE(view_mm, music_mm + 1);                  // the view runs no faster than the music
    EXPECT_EQ(window.Form().View().Facteur_zoom, 3.0); // the zoom before the playback is given back
    EXPECT_TRUE(punch->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(window.findChild<QAction *>("Play_morceau")->isEnabled());
    EXPECT_LE(messages->toPlainText().count("No MIDI output could be opened"), 1);
    window.close();
}

TEST(Main_window, opens_at_a_size_that_fits_and_its_roll_view_grows_scrolls_and_zooms) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    for (const char *name : {"Punch_button", "Progress_bar", "Console_text", "AdressePort",
                             "Punched_file", "Note_on_label"}) {
        auto *widget = window.findChild<QWidget *>(name);
        EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name;
    }
    test::Open_through_dialog(window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    auto *gauge = window.findChild<QProgressBar *>("Progress_bar");
    EXPECT_EQ(gauge->value(), gauge->maximum());

    // A larger window gives the roll its height and width; the scroll bar stays under it.
    auto *picture = window.findChild<QWidget *>("Roll_picture");
    auto *scroll = window.findChild<QScrollBar *>("Scroll_bar");
    const QSize small = picture->size();
    window.resize(window.width() + 500, window.height() + 300);
    QApplication::processEvents();
    EXPECT_GT(picture->height(), small.height());
    EXPECT_GT(picture->width(), small.width());
    EXPECT_EQ(scroll->geometry().top(), picture->geometry().bottom() + 1);
    EXPECT_EQ(scroll->width(), picture->width());

    // The roll is scaled to the view's height: a click lands where the roll is drawn (the
    // roll has the keys: the click is no focus click).
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Form().Focus_roll_picture();
    const double pixels_per_unit = picture->height() / 400.0;
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(300 * pixels_per_unit), 10));
    EXPECT_NEAR(window.Form().Piece().Marque_debut, 100.0 * 1000 / 60,
                1000.0 / 60 / pixels_per_unit);

    // The wheel scrolls the roll, Ctrl and the wheel zoom.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &event);
    };
    const int value = scroll->value();
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(scroll->value(), value + 30);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(scroll->value(), value);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(window.Form().View().Facteur_zoom, 4.0);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(window.Form().View().Facteur_zoom, 3.0);
    window.close();
}

TEST(Main_window, an_unreadable_settings_file_starts_as_a_first_run_does) {
    const QString ini = Home->path() + "/.config/Tamvik/Tamvik.ini";
    QFile::rename(ini, ini + ".kept"); // the other tests' settings, put back at the end
    ASSERT_TRUE(QDir().mkpath(ini));   // a folder in its place cannot be read, even by root
    {
        Fake_terminator terminator;
        Main_window window(&terminator);
        window.Start();
        test::Open_through_dialog(window,
                                  QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
        const QString messages = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
        EXPECT_TRUE(messages.contains("cannot be read: default settings are used"));
        EXPECT_TRUE(messages.contains("Estimated punch duration : 00:23:22"));
        QFile gcode(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode");
        ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            gcode.readAll().contains("\nG92 X5 Y0 Z-1 ;Homing position at 5 mm from X origin"));
        window.close();
    }
    EXPECT_TRUE(QDir(ini).removeRecursively());
    QFile::rename(ini + ".kept", ini);
}

TEST(Main_window, help_lists_the_keys_as_the_readme_does) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Help in the menu bar, then its entry, clicked as a user does.
    QMenuBar *bar = window.menuBar();
    QAction *help = nullptr;
    for (QAction *action : bar->actions())
        if (QString(action->text()).remove('&') == "Help") // without its mnemonic
            help = action;
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(help).center());
    QMenu *menu = help->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *keys = window.findChild<QAction *>("Keys_help");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(keys).center());
    auto *box = window.findChild<QMessageBox *>("Keys_help_box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    QFile readme(QString(TAMVIK_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(readme.readAll());
    for (const Key_help_row &row : Key_help) {
        EXPECT_TRUE(box->text().contains(QString(row.Keys).toHtmlEscaped())) << row.Keys;
        EXPECT_TRUE(box->text().contains(QString(row.Action).toHtmlEscaped())) << row.Keys;
        EXPECT_TRUE(written.contains(QString("| %1 | %2 |\n").arg(row.Keys, row.Action)))
            << row.Keys;
    }
    for (const char *topic : {"jog", "home", "test shot", "laser", "scroll", "zoom", "play"})
        EXPECT_TRUE(box->text().contains(topic)) << topic;
    window.close();
}

// `tamvik FILE.mid`: a relative path opens by the open dialog's road, with its full path; a
// missing file is named in the message list and opens nothing.
TEST(Main_window, opens_the_files_named_on_its_command_line) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(TAMVIK_SOURCE_DIR);
    window.Open_given_files({"examples/frere-jacques.mid", "examples/missing.mid"});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window)); // the files open after them
    QDir::setCurrent(previous);
    const QString messages = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    EXPECT_TRUE(messages.contains("Cannot open examples/missing.mid: no such file"));
    EXPECT_TRUE(messages.contains("Ready to punch"));
    EXPECT_EQ(window.Form().Controls().Punched_file,
              std::string(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    EXPECT_TRUE(QFile::exists(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));

    Form1_arrangements::Forget_messages(window.Form());
    window.Open_given_files({"/nowhere/at-all.mid"});
    EXPECT_EQ(window.Form().Messages().Text, "Cannot open /nowhere/at-all.mid: no such file\r\n");
    window.close();
}

// Runs last: it points port 3 at fake-bootloader for the rest of the run.
TEST(Main_window, stays_alive_during_an_upload_with_the_busy_pointer_and_the_menus_greyed) {
    QProcess board; // an Arduino with an older Grbl on it
    board.start(FAKE_BOOTLOADER_PATH, {"--grbl"});
    ASSERT_TRUE(board.waitForReadyRead(5000));
    Set_serial_device_override(3, board.readLine().trimmed().toStdString());
    // A stand-in for avrdude that takes a second; the image comes from the file dialog.
    QTemporaryDir bin;
    QFile avrdude(bin.path() + "/avrdude");
    ASSERT_TRUE(avrdude.open(QIODevice::WriteOnly));
    avrdude.write(
        "#!/bin/sh\necho 'avrdude: writing flash'\nsleep 1\necho 'avrdude done.  Thank you.'\n");
    avrdude.close();
    avrdude.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    auto *upload_menu = window.findChild<QAction *>("Atmega328");
    auto *open = window.findChild<QAction *>("Ouvre_midi");
    auto *port = window.findChild<QLineEdit *>("AdressePort");
    ASSERT_TRUE(upload_menu && open && port);
    ASSERT_TRUE(open->isEnabled()) << "the older Grbl was not detected";
    int upload_ticks = 0, busy_ticks = 0, greyed_ticks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
                if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit")) {
                    // The image's name is not what this test is about: any file will do.
                    name->setText(QString(TAMVIK_SOURCE_DIR) + "/README.md");
                    static_cast<QDialog *>(dialog)->accept();
                }
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
        if (window.Form().Upload_in_progress()) {
            ++upload_ticks; // avrdude, then the detection of the new Grbl
            busy_ticks += QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            greyed_ticks += !upload_menu->isEnabled() && !open->isEnabled() && !port->isEnabled();
        }
    });
    user.start(50);
    ASSERT_TRUE(test::Click_menu_entry(window, window.findChild<QAction *>("Prog_uno")));
    // The click returns at once; the upload goes on from the window's loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Form().Loop().Running() == 0; }, 60000));
    user.stop();
    qputenv("PATH", path);
    const QString messages = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    EXPECT_TRUE(messages.contains("Waiting for uploading is finished\navrdude: writing flash\n"
                                  "avrdude done.  Thank you.\nUpload finished\nGrbl 1.1h"))
        << messages.toStdString();
    EXPECT_TRUE(messages.endsWith("Select a midi file or enter a command\n"));
    EXPECT_GT(busy_ticks, 5); // the window went on running its timers while avrdude ran
    EXPECT_EQ(greyed_ticks, upload_ticks);
    EXPECT_TRUE(upload_menu->isEnabled() && open->isEnabled() && port->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.close();
    board.kill();
    board.waitForFinished(2000);
}

int main(int argc, char **argv) {
    return tamvik::testing::Run_in_offscreen_home(argc, argv, Home);
}
