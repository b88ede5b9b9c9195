// The main window used as a person uses it: shown, with real key and mouse events on its
// widgets, and fake-grbl on a pseudo-terminal as the board behind port 3.
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "Open_dialog.h"
#include "tests/support/Fake_board.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Shown_window : ::testing::Test {
    test::Fake_board Board{FAKE_GRBL_PATH, {"--verbose"}};
    Fake_terminator Terminator;
    Main_window Window{&Terminator};
    QLineEdit *Console = nullptr;
    QLineEdit *Port_field = nullptr;

    void SetUp() override {
        Set_serial_device_override(3, Board.Path);
        Window.Start();
        ASSERT_TRUE(test::Wait_for_the_board_steps(Window));
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Console = Window.findChild<QLineEdit *>("Console_text");
        Port_field = Window.findChild<QLineEdit *>("AdressePort");
        ASSERT_TRUE(Console && Port_field);
        ASSERT_TRUE(Window.Form().Lien.Connecte) << "fake-grbl was not detected on port 3";
    }
    void TearDown() override { Window.close(); }

    QString Messages() const {
        return Window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    }
    // What fake-grbl received so far (its --verbose traffic on standard error).
    QString Board_traffic() {
        Board.Process.waitForReadyRead(200);
        return QString::fromUtf8(Board.Process.readAllStandardError());
    }
    // Selects all and deletes it, from the keyboard.
    static void Erase(QLineEdit *field) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    void Click_into(QWidget *field) {
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
};

} // namespace

TEST_F(Shown_window, the_console_takes_what_is_typed_and_enter_sends_it) {
    Click_into(Console);
    EXPECT_EQ(Console->text().toStdString(), ""); // the click removed the hint
    const double zoom = Window.Form().Vue.Facteur_zoom;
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
    QTest::keyClick(Console, Qt::Key_Enter);
    ASSERT_TRUE(test::Wait_for_the_procedures(Window));
    EXPECT_TRUE(Messages().contains(" (Step pulse time)"));
    EXPECT_TRUE(Messages().contains(" (X-axis max. travel)"));

    // Slow typing, upper case and the signs Grbl uses, with the cursor where it was put.
    Click_into(Console);
    QTest::keyClicks(Console, "abcdef", Qt::NoModifier, 30);
    EXPECT_EQ(Console->text().toStdString(), "abcdef");
    Erase(Console);
    QTest::keyClicks(Console, "$J=G91X+5?!");
    EXPECT_EQ(Console->text().toStdString(), "$J=G91X+5?!");
    QTest::keyClick(Console, Qt::Key_Home);
    QTest::keyClicks(Console, "G4 P1 ");
    EXPECT_EQ(Console->text().toStdString(), "G4 P1 $J=G91X+5?!");
    EXPECT_EQ(Window.Form().Vue.Facteur_zoom, zoom); // g, h, j and p did not reach the view

    // A paste through the clipboard arrives.
    Erase(Console);
    QApplication::clipboard()->setText("G0 X5 Y5");
    QTest::keyClick(Console, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Console->text().toStdString(), "G0 X5 Y5");
    EXPECT_EQ(Window.Form().Lien.Console_text, "G0 X5 Y5");
}

TEST_F(Shown_window, plain_keys_in_a_text_field_stay_there_and_alt_keys_still_act) {
    auto *scroll = Window.findChild<QScrollBar *>("Scroll_bar");
    ASSERT_NE(scroll, nullptr);
    scroll->setValue(100);
    const double zoom = Window.Form().Vue.Facteur_zoom;
    Click_into(Console);
    QTest::keyClicks(Console, "G1 X10");
    QTest::keyClick(Console, Qt::Key_Left);
    QTest::keyClick(Console, Qt::Key_Left);
    QTest::keyClicks(Console, "5");
    EXPECT_EQ(Console->text().toStdString(), "G1 X510");
    QTest::keyClick(Console, Qt::Key_Right);
    EXPECT_EQ(scroll->value(), 100);
    EXPECT_EQ(Window.Form().Vue.Facteur_zoom, zoom);
    EXPECT_EQ(QApplication::focusWidget(), Console);

    // Alt+Z homes X from inside the console; the field keeps its text and the focus.
    Board_traffic();
    QTest::keyClick(Console, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(Board_traffic().contains("$HX"));
    EXPECT_EQ(Console->text().toStdString(), "G1 X510");
    EXPECT_EQ(QApplication::focusWidget(), Console);

    // The port field: arrows move its cursor, letters are typed into it.
    Click_into(Port_field);
    QTest::keyClick(Port_field, Qt::Key_End);
    QTest::keyClick(Port_field, Qt::Key_Left);
    EXPECT_EQ(Port_field->cursorPosition(), 0);
    EXPECT_EQ(scroll->value(), 100);
    QTest::keyClick(Port_field, Qt::Key_End);
    QTest::keyClicks(Port_field, "h");
    EXPECT_EQ(Port_field->text().toStdString(), "3h");
    EXPECT_EQ(Window.Form().Vue.Facteur_zoom, zoom);
}

TEST_F(Shown_window, a_file_without_a_note_leaves_punch_disabled) {
    auto *punch = Window.findChild<QPushButton *>("Punch_button");
    test::Open_through_dialog(Window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    ASSERT_TRUE(punch->isEnabled());
    QTemporaryDir folder;
    const QString letter = folder.path() + "/letter.mid";
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("This is no music.\n");
    file.close();
    test::Open_through_dialog(Window, letter);
    EXPECT_TRUE(Messages().endsWith("Nothing to punch: no note was read from " + letter + "\n"));
    EXPECT_FALSE(punch->isEnabled());
    EXPECT_EQ(Window.Form().Generation.Fichier_gcode, "");
}

TEST(Window_start, the_window_appears_first_then_the_board_is_asked_with_the_busy_pointer) {
    test::Fake_board slow_board(FAKE_GRBL_PATH, {"--boot", "800"}); // banner after 0.8 s
    Set_serial_device_override(3, slow_board.Path);
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Form().Machine_demarree);
    bool busy_while_asking = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!window.Form().Machine_demarree && QApplication::overrideCursor())
            busy_while_asking |= QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    look.start(20);
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    EXPECT_TRUE(busy_while_asking);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.Form().Lien.Connecte);
    // The scale message of the settings comes first, then what the board answered.
    const QString text = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    const qsizetype scale = text.indexOf("Standard 27-29 notes Varnel");
    EXPECT_GE(scale, 0);
    EXPECT_LT(scale, text.indexOf("Grbl 1.1"));
    window.close();
}
