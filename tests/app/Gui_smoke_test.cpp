// Starts the real main window offscreen in a temporary HOME, closes it, and reads the
// settings file it wrote.
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "tests/app/Open_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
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
    ASSERT_FALSE(test::Open_through_dialog(window, demo).isEmpty());
    EXPECT_TRUE(QFile::exists(Home->path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));
    auto *messages = window.findChild<QPlainTextEdit *>("user_msg_list");
    EXPECT_TRUE(messages->toPlainText().contains("Ready to punch"));
    EXPECT_TRUE(window.findChild<QPushButton *>("Punch_button")->isEnabled());

    // The key table reaches the roll view: h zooms in, j goes back to the default zoom.
    window.activateWindow();
    window.Form().Focus_Picture1();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    for (const auto &[key, zoom] : {std::pair{Qt::Key_H, 4.0}, std::pair{Qt::Key_J, 3.0}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key).toLower()));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        EXPECT_EQ(window.Form().Vue.Facteur_zoom, zoom);
    }
    window.close();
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
