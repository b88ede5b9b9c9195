// The Export roll and Transpose dialogs shown offscreen over a main window state with the
// demo piece open, driven through their widgets with keys and clicks.
#include "Form1_fixture.h"
#include "app/Export_dialog.h"
#include "app/Transpose_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// Drives the two dialogs against a main window state that already holds an opened piece. Before a
// test starts, the demo is copied into the temporary Home and opened through the ordinary command,
// then the messages are cleared. A test then builds a dialog over Form, finds its widgets by
// object name, works them with simulated keys and clicks, and presses OK. The effects are read
// back from Form's messages and settings, from files on disk, and from the settings written at
// shutdown. The main at the end provides the QApplication that the widgets need.
struct Note_dialogs : tamvik::testing::Form1_fixture {
    const fs::path Demo = fs::path(TAMVIK_SOURCE_DIR) / "examples/frere-jacques.mid";

    // The answer is queued before Open_midi_Click because the fake file dialog takes its reply
    // from that queue. Opening a copy under Home/music also makes the exports offered beside the
    // piece land in the temporary folder.
    void SetUp() override {
        Form.Form_Load();
        fs::create_directories(Home / "music");
        fs::copy_file(Demo, Home / "music/song.mid");
        Boxes.Open_answers.push_back({{(Home / "music/song.mid").string()}, "song.mid"});
        Form.Open_midi_Click();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no dialog is tried
        // without a generated roll.
        ASSERT_TRUE(Form.Generation().Punch_button_enabled);
        // The opening itself reports "Ready to punch"; left in place, that text would satisfy the
        // later checks for a new generation.
        Arrange::Forget_messages(Form);
    }
    // Searches everything said since the last Forget_messages, so a check that a text is absent
    // needs the messages cleared beforehand.
    bool Said(const std::string &text) const {
        return Form.Messages().Text.find(text) != std::string::npos;
    }

    // Looks through the dialog's whole widget tree for this type and object name, so renaming a
    // widget breaks its test. EXPECT is used because GoogleTest's ASSERT macros need a function
    // that returns void.
    template <class T> static T *Child(QWidget &dialog, const char *name) {
        T *child = dialog.findChild<T *>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Show(QDialog &dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Selecting all and deleting first makes the typed text replace a prefilled path instead of
    // extending it.
    static void Type_into(QLineEdit *field, const std::string &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromStdString(text));
    }
    // Asks the button box for its standard OK button, which works whatever label the button shows.
    static void Click_ok(QWidget &dialog, const char *buttons) {
        QTest::mouseClick(Child<QDialogButtonBox>(dialog, buttons)->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }
};

} // namespace

TEST_F(Note_dialogs,
       export_writes_the_chosen_format_on_the_chosen_paper_and_stays_open_on_a_refusal) {
    Export_dialog dialog(Form, nullptr);
    Show(dialog);
    auto *format = Child<QComboBox>(dialog, "Export_format");
    auto *paper = Child<QComboBox>(dialog, "Export_paper");
    auto *file = Child<QLineEdit>(dialog, "Export_file");
    // The piece's own folder and name are offered; the SVG turns the name and the paper off.
    EXPECT_EQ(file->text().toStdString(), (Home / "music/song.pdf").string());
    format->setFocus();
    // Down on the closed list moves from entry 0 to entry 1 and fires the change handling, which
    // turns song.pdf into song.svg.
    QTest::keyClick(format, Qt::Key_Down);
    EXPECT_EQ(format->currentIndex(), 1);
    EXPECT_FALSE(paper->isEnabled());
    EXPECT_EQ(file->text().toStdString(), (Home / "music/song.svg").string());
    Click_ok(dialog, "Export_buttons");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Said("Roll exported as SVG in millimetres: " + (Home / "music/song.svg").string()));
    EXPECT_TRUE(fs::exists(Home / "music/song.svg"));

    // The second dialog starts on PDF again although the last export was SVG; otherwise its paper
    // list would be disabled and ignore the Down key.
    Export_dialog printed(Form, nullptr);
    Show(printed);
    auto *printed_paper = Child<QComboBox>(printed, "Export_paper");
    printed_paper->setFocus();
    QTest::keyClick(printed_paper, Qt::Key_Down);
    EXPECT_EQ(printed_paper->currentText(), "Letter");
    // The folder "nowhere" is not created by the test, which is what makes the write fail.
    const std::string missing = (Home / "nowhere/roll.pdf").string();
    Type_into(Child<QLineEdit>(printed, "Export_file"), missing);
    Click_ok(printed, "Export_buttons");
    EXPECT_TRUE(printed.isVisible()); // nothing written: the user can choose another name
    EXPECT_TRUE(Said("Roll not exported: The file " + missing + " could not be written"));
    const std::string pdf = (Home / "roll.pdf").string();
    // The dialog that was just refused is used again, showing that a failed export leaves it fully
    // usable.
    Type_into(Child<QLineEdit>(printed, "Export_file"), pdf);
    Click_ok(printed, "Export_buttons");
    EXPECT_FALSE(printed.isVisible());
    EXPECT_TRUE(
        Said("Roll exported: " + pdf + ", 10 pages of Letter. Print it at 100 % (actual size)"));
    // Checks the file's content as well as its presence: a PDF starts with the five bytes "%PDF-".
    QFile written(QString::fromStdString(pdf));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST_F(Note_dialogs, transpose_stores_the_choices_and_generates_the_piece_again) {
    Transpose_dialog dialog(Form, nullptr);
    Show(dialog);
    auto *shift = Child<QSpinBox>(dialog, "Transposition");
    auto *percussion = Child<QCheckBox>(dialog, "Sans_percussions");
    EXPECT_EQ(shift->value(), 0);
    EXPECT_FALSE(percussion->isChecked());
    // The field shows 0, so its text is selected first and "-12" replaces it.
    shift->setFocus();
    shift->selectAll();
    QTest::keyClicks(shift, "-12");
    QTest::mouseClick(percussion, Qt::LeftButton);
    Click_ok(dialog, "Transpose_buttons");
    EXPECT_EQ(Form.Settings().Transposition, "-12");
    EXPECT_EQ(Form.Settings().Without_percussions, "1");
    // Both lines are searched as one text, which also fixes their order and that nothing comes
    // between them.
    EXPECT_TRUE(Said("Transposition : -12 semitones\r\nMIDI channel 10 (percussion) left out\r\n"));
    EXPECT_TRUE(Said("Ready to punch"));

    // The same choices again generate nothing; the shutdown saves them.
    Arrange::Forget_messages(Form);
    // A new dialog has to take its values from the stored settings, so showing -12 here proves
    // they were read back.
    Transpose_dialog again(Form, nullptr);
    Show(again);
    EXPECT_EQ(Child<QSpinBox>(again, "Transposition")->value(), -12);
    Click_ok(again, "Transpose_buttons");
    EXPECT_FALSE(Said("Ready to punch"));
    Form.Quit_Click();
    EXPECT_EQ(Written("Transposition"), "-12");
    EXPECT_EQ(Written("Sans_percussions"), "1");
}

TEST_F(Note_dialogs, the_roll_choices_merge_the_notes_the_playback_plays_and_order_the_cutting) {
    // Counted before the dialog changes anything, as the base for the comparison after merging.
    const std::size_t events = Form.Generation().Liste_play.size();
    Transpose_dialog dialog(Form, nullptr);
    Show(dialog);
    auto *merge = Child<QCheckBox>(dialog, "Merge_overlaps");
    auto *gap = Child<QDoubleSpinBox>(dialog, "Min_gap");
    auto *order = Child<QComboBox>(dialog, "Cutting_order");
    EXPECT_FALSE(merge->isChecked());
    // Compared as text because the field shows a word here, not a number.
    EXPECT_EQ(gap->text(), "off");
    EXPECT_EQ(order->currentText(), "bands");
    QTest::mouseClick(merge, Qt::LeftButton);
    gap->setFocus();
    gap->selectAll();
    QTest::keyClicks(gap, "1.5");
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Down);
    Click_ok(dialog, "Transpose_buttons");
    EXPECT_EQ(Form.Settings().Merge_overlaps, "1");
    EXPECT_EQ(Form.Settings().Min_gap, "1.5");
    EXPECT_EQ(Form.Settings().Cutting_order, "shortest");
    EXPECT_TRUE(Said("   - Overlapping notes merged : 12 notes into 6, "));
    // The setting keeps the text "1.5" as typed, while the report prints the gap with two
    // decimals.
    EXPECT_TRUE(Said("   - Cardboard kept between repeats (1.50 mm) : "));
    EXPECT_TRUE(Said("   - Cutting order shortest : travel "));
    EXPECT_TRUE(Said("Ready to punch"));
    // Six notes fewer, each a NOTE and a NOOF event: the playback plays the roll's notes.
    EXPECT_EQ(Form.Generation().Liste_play.size(), events - 12);

    Transpose_dialog again(Form, nullptr);
    Show(again);
    EXPECT_TRUE(Child<QCheckBox>(again, "Merge_overlaps")->isChecked());
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(again, "Min_gap")->value(), 1.5);
    EXPECT_EQ(Child<QComboBox>(again, "Cutting_order")->currentText(), "shortest");
    // Leaves without OK, so the values saved by the shutdown are those of the first dialog.
    again.reject();
    Form.Quit_Click();
    EXPECT_EQ(Written("Merge_overlaps"), "1");
    EXPECT_EQ(Written("Min_gap"), "1.5");
    EXPECT_EQ(Written("Cutting_order"), "shortest");
}

int main(int argc, char **argv) {
    // The platform is read when QApplication is constructed, so it must be set before that. The
    // application object must in turn exist before a test creates a widget, and it lives until the
    // tests have run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
