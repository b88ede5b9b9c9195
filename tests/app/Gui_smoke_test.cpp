// Starts the real main window offscreen in a temporary HOME, closes it, and reads the
// settings file it wrote.
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>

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
         {"Port", "Type_machine", "VitesseF", "OrigineX", "VitesseF_poin", "OrigineX_poin",
          "Lgponts", "Dist_ponts", "Fourchette", "Laser_mode", "L_poincon", "Gen_entete",
          "Standard", "Laser_power", "Vitcarton", "Ldecoupe", "Dist_notes", "Talon",
          "duree_trou_poincon", "duree_metre_laser"})
        EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_EQ(stored.value("VitesseF").toString(), "800");
}

TEST(Main_window, opens_the_demo_piece_through_the_file_dialog_and_is_ready_to_punch) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    // Types the demo piece's path into the open dialog, as a user would, once it is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible()) {
                if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit")) {
                    name->setText(demo);
                    static_cast<QDialog *>(dialog)->accept();
                }
            }
    });
    answer.start(50);
    auto *open = window.findChild<QAction *>("Ouvre_midi");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    answer.stop();
    EXPECT_TRUE(QFile::exists(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));
    auto *messages = window.findChild<QPlainTextEdit *>("user_msg_list");
    EXPECT_TRUE(messages->toPlainText().contains("Ready to punch"));
    EXPECT_TRUE(window.findChild<QPushButton *>("Punch_button")->isEnabled());

    // The key table reaches the roll view: h zooms in, j goes back to the default zoom.
    window.activateWindow();
    window.Form().Focus_roll_picture();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    for (const auto &[key, zoom] : {std::pair{Qt::Key_H, 4.0}, std::pair{Qt::Key_J, 3.0}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key).toLower()));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        EXPECT_EQ(window.Form().Vue.Facteur_zoom, zoom);
    }

    // "p" plays the piece through the built-in synthesizer (without a sound device the
    // message list says why); the Stop button, clicked while it plays, ends it.
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    auto *stop = window.findChild<QPushButton *>("Stop_button");
    bool held = false;
    QTimer::singleShot(300, [&] {
        held = !punch->isEnabled() && stop->isEnabled() && window.Form().Lecture_en_cours;
        stop->click();
    });
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(QApplication::focusWidget(), &p);
    EXPECT_TRUE(held);
    EXPECT_FALSE(window.Form().Lecture_en_cours);
    EXPECT_EQ(window.Form().Vue.Facteur_zoom, 4.28);
    EXPECT_TRUE(punch->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(window.findChild<QAction *>("Play_morceau")->isEnabled());
    EXPECT_LE(messages->toPlainText().count("No MIDI output could be opened"), 1);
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
    QDir::setCurrent(previous);
    const QString messages = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    EXPECT_TRUE(messages.contains("Cannot open examples/missing.mid: no such file"));
    EXPECT_TRUE(messages.contains("Ready to punch"));
    EXPECT_EQ(window.Form().Controls.Punched_file,
              std::string(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    EXPECT_TRUE(QFile::exists(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));

    window.Form().Messages.Texte.clear();
    window.Open_given_files({"/nowhere/at-all.mid"});
    EXPECT_EQ(window.Form().Messages.Texte, "Cannot open /nowhere/at-all.mid: no such file\r\n");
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
    avrdude.write("#!/bin/sh\necho 'avrdude: writing flash'\nsleep 1\necho 'avrdude done.  Thank you.'\n");
    avrdude.close();
    avrdude.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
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
                    name->setText(QString(TAMVIK_SOURCE_DIR) + "/README.md"); // any file will do
                    static_cast<QDialog *>(dialog)->accept();
                }
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                box->button(QMessageBox::Yes)->click();
        }
        if (window.Form().Upload_en_cours) {
            ++upload_ticks; // avrdude, then the detection of the new Grbl
            busy_ticks += QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            greyed_ticks += !upload_menu->isEnabled() && !open->isEnabled() && !port->isEnabled();
        }
    });
    user.start(50);
    window.findChild<QAction *>("Prog_uno")->trigger();
    user.stop();
    qputenv("PATH", path);
    const QString messages = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    EXPECT_TRUE(messages.contains("Waiting for uploading is finished\navrdude: writing flash\n"
                                  "avrdude done.  Thank you.\nUpload finished\n\nGrbl 1.1h"))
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
    QTemporaryDir home;
    Home = &home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
