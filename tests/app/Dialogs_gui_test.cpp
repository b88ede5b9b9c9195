// The settings dialog and the folding-file dialog of the real main window, offscreen in a
// temporary HOME, driven through their widgets with key and mouse events.
#include "Offscreen_home.h"
#include "Open_dialog.h"
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Drives the settings and folding dialogs of a real Main_window and checks what an edit changes:
// the settings record, the rows shown, the message list and the G-code file on disk. Home starts
// null and is handed to Run_in_offscreen_home by main, so the tests depend on that entry point for
// their folders. The fixture builds a fresh window on emptied folders for each test, and its
// helpers click, type and pick as a user would. Generation follows a pause in typing, so tests
// that watch the file or the Punch button wait on the event loop instead of checking at once.
QTemporaryDir *Home = nullptr;

struct Dialogs_gui : ::testing::Test {
    // Declared before the window, which is given its address, so it is destroyed after it.
    Fake_terminator terminator;
    std::unique_ptr<Main_window> window;

    void SetUp() override {
        // Every test starts from an empty store and documents folder.
        QDir(Home->path() + "/.config").removeRecursively();
        QDir(Home->path() + "/Documents").removeRecursively();
        // Built after the folders are emptied, so that the window cannot pick up settings or
        // scales left by the test before.
        window = std::make_unique<Main_window>(&terminator);
        window->Start();
    }
    void TearDown() override {
        // Closing comes before destruction because the settings are stored on close.
        window->close();
        window.reset();
    }

    // The dialog is looked up by object name after the click, so a null result means that the menu
    // entry opened none. The tests of a refused folding dialog rely on this.
    QDialog *Open(const char *action, const char *dialog) {
        auto *entry = window->findChild<QAction *>(action);
        EXPECT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled()) << action;
        EXPECT_TRUE(test::Click_menu_entry(*window, entry)) << action;
        return window->findChild<QDialog *>(dialog);
    }
    template <class W> W *In(QDialog *dialog, const char *name) {
        auto *widget = dialog->findChild<W *>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Replaces a field's text by typing, as a user does: select all, type.
    void Type(QWidget *field, const QString &text) {
        field->setFocus();
        // The selection makes the first key replace the old text. The keys then arrive one by one,
        // so typing 1200 edits the field through 1, 12 and 120 first.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // Picks an entry from a list's popup with the mouse.
    void Pick(QComboBox *list, const QString &entry) {
        const int index = list->findText(entry);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(index, 0) << entry.toStdString();
        // A click in the popup also counts as a choice when the entry is already the current one,
        // where setCurrentIndex would signal no change. Picking the same scale twice depends on
        // it.
        list->showPopup();
        QAbstractItemView *view = list->view();
        const QRect where = view->visualRect(view->model()->index(index, 0));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view around it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where.center());
        QApplication::processEvents();
    }
    std::string Messages() {
        return window->findChild<QPlainTextEdit *>("user_msg_list")->toPlainText().toStdString();
    }
    // Messages pile up for the life of the window, so tests compare this count before and after a
    // step. The search resumes one character after each match.
    int Count(const std::string &text) {
        const std::string said = Messages();
        int n = 0;
        for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1))
            ++n;
        return n;
    }
    // Opens the demo piece through File > Open midi file...; Punch is then enabled.
    QPushButton *Open_demo() {
        const QString demo = Home->path() + "/demo.mid";
        // QFile::copy does not overwrite, so a copy left by an earlier call has to go first.
        QFile::remove(demo);
        EXPECT_TRUE(QFile::copy(QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid", demo));
        test::Open_through_dialog(*window, demo);
        auto *punch = window->findChild<QPushButton *>("Punch_button");
        EXPECT_TRUE(punch->isEnabled()) << Messages();
        return punch;
    }
    // Reads the file generated for demo.mid, the name Open_demo gives its copy. A file that cannot
    // be opened gives empty bytes.
    QByteArray Gcode() {
        QFile file(Home->path() + "/Documents/Tamvik/Temp/demo.mid.gcode");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // isVisible is true only when the parents are visible too, so the dialog must be open for this
    // to tell a hidden row from a shown one.
    bool Shown(QDialog *dialog, const char *name) {
        return dialog->findChild<QWidget *>(name)->isVisible();
    }
    // Presses OK on the next message box and returns its text.
    QString Answer_message_box(const std::function<void()> &action) {
        QString text;
        QTimer answer;
        // The box is answered from a timer because the action may not return while it is open: a
        // timer still fires inside a nested event loop, and later inside the wait below.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                    // The text is taken before the click that closes the box; once it is not
                    // empty, the wait below ends.
                    text = box->text();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
        });
        answer.start(20);
        action();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000)); // the box outlives the action
        answer.stop();
        return text;
    }
};

} // namespace

TEST_F(Dialogs_gui, settings_open_beside_the_window_and_every_edit_reaches_the_record) {
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Settings");
    EXPECT_GT(dialog->x(), window->frameGeometry().right());
    // A reference to the live record, so the checks below see each edit without asking for the
    // settings again.
    const Reglages &record = window->Form().Settings();
    EXPECT_EQ(In<QLineEdit>(dialog, "VitesseF")->text().toStdString(), record.VitesseF);
    EXPECT_EQ(In<QLineEdit>(dialog, "VitesseF")->toolTip(),
              "Cutting speed for laser or speed between hole for punch");

    auto *power = In<QLineEdit>(dialog, "Laser_power");
    // A number above the limit is cut to it in the field as well as in the record: 1200 becomes
    // 1000.
    Type(power, "1200");
    EXPECT_EQ(power->text(), "1000");
    EXPECT_EQ(record.Laser_power, "1000");
    Type(In<QLineEdit>(dialog, "Fourchette"), "12");
    EXPECT_EQ(record.Fourchette, "12");
    auto *header = In<QCheckBox>(dialog, "Gen_entete");
    // The default click point is the centre of the widget, which in a wide row can lie away from
    // the box and its caption.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(8, header->height() / 2)); // on the box
    EXPECT_FALSE(header->isChecked());
    EXPECT_EQ(record.Gen_entete, "0");
}

TEST_F(Dialogs_gui, laser_to_punch_swaps_the_speed_and_origin_and_the_rows) {
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    const Reglages &record = window->Form().Settings();
    const int laser_height = dialog->height();
    EXPECT_TRUE(Shown(dialog, "Laser_mode") && Shown(dialog, "Laser_power") &&
                Shown(dialog, "Dist_ponts"));
    EXPECT_FALSE(Shown(dialog, "L_poincon"));

    Pick(In<QComboBox>(dialog, "Type_machine"), "Punch");
    EXPECT_EQ(record.Type_machine, "Punch");
    // One field serves both machines: VitesseF shows the record's VitesseF on the laser and
    // VitesseF_poin on the punch, and OrigineX changes over in the same way.
    EXPECT_EQ(In<QLineEdit>(dialog, "VitesseF")->text().toStdString(), record.VitesseF_poin);
    EXPECT_EQ(In<QLineEdit>(dialog, "OrigineX")->text().toStdString(), record.OrigineX_poin);
    EXPECT_EQ(record.VitesseF_poin, "8000");
    EXPECT_FALSE(Shown(dialog, "Laser_mode") || Shown(dialog, "Laser_power") ||
                 Shown(dialog, "Dist_ponts"));
    EXPECT_TRUE(Shown(dialog, "L_poincon"));
    QStringList captions;
    // Labels of hidden rows are still children of the dialog, so only the visible ones are
    // gathered.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible())
            captions << label->text();
    EXPECT_TRUE(captions.contains("Move speed  F="));
    EXPECT_TRUE(captions.contains("Hole size in X direction"));
    EXPECT_FALSE(captions.contains("Cutting speed  F="));
    EXPECT_LT(dialog->height(), laser_height);
    // The punch's speed is edited now; the laser's stays.
    Type(In<QLineEdit>(dialog, "VitesseF"), "7000");
    EXPECT_EQ(record.VitesseF_poin, "7000");
    EXPECT_EQ(record.VitesseF, "800");
}

TEST_F(Dialogs_gui, picking_kestrow_fills_its_values_and_picking_it_again_resets_them) {
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    const int varnel_height = dialog->height();
    EXPECT_FALSE(Shown(dialog, "BassesKW"));
    auto *scale = In<QComboBox>(dialog, "Standard");
    Pick(scale, "Kestrow 20");
    EXPECT_TRUE(Shown(dialog, "BassesKW"));
    const char *fields[] = {"BassesKW", "Vitcarton", "Ldecoupe", "Dist_notes", "Talon"};
    const char *values[] = {"4", "60", "4", "6", "10"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(In<QLineEdit>(dialog, fields[i])->text(), values[i]) << fields[i];
    EXPECT_EQ(window->Form().Settings().Talon, "10");
    EXPECT_TRUE(window->Form().Scale().Standard_KW);
    const int kestrow_height = dialog->height();
    EXPECT_GT(kestrow_height, varnel_height);

    // Moves one value away from the scale's own, 10 to 12, so that the second pick has something
    // to put back.
    Type(In<QLineEdit>(dialog, "Talon"), "12");
    EXPECT_EQ(window->Form().Settings().Talon, "12");
    Pick(scale, "Kestrow 20"); // the same scale: applied again, no relayout
    EXPECT_EQ(In<QLineEdit>(dialog, "Talon")->text(), "10");
    EXPECT_EQ(dialog->height(), kestrow_height);
    const std::string said = Messages();
    const size_t first = said.find("Standard Kestrow 20 notes");
    ASSERT_NE(first, std::string::npos);
    // The search starts past the first match, so this needs a second announcement: the scale was
    // applied twice.
    EXPECT_NE(said.find("Standard Kestrow 20 notes", first + 1), std::string::npos);
}

TEST_F(Dialogs_gui, closing_and_reopening_shows_the_same_values_and_new_personal_scales) {
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    Pick(In<QComboBox>(dialog, "Type_machine"), "Punch");
    Type(In<QLineEdit>(dialog, "Lgponts"), "2");
    Type(In<QLineEdit>(dialog, "Laser_power"), "700"); // kept while the row is hidden
    // Keyed by object name so that the values can be looked up in the new dialog, whose widgets
    // are other objects. Fields without a name are skipped, as they could not be found again.
    QMap<QString, QString> before;
    for (QLineEdit *field : dialog->findChildren<QLineEdit *>())
        if (!field->objectName().isEmpty())
            before[field->objectName()] = field->text();
    dialog->close();
    // A deferred deletion waits for an event loop to come round, so it is forced here. Otherwise
    // the old dialog could still be found by name and be taken for the reopened one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<QDialog *>("Form2"), nullptr);

    QDir().mkpath(Home->path() + "/Documents/Tamvik/Instruments");
    QFile scale_file(Home->path() + "/Documents/Tamvik/Instruments/Orgue 26.TXT");
    ASSERT_TRUE(scale_file.open(QIODevice::WriteOnly));
    // Written while no settings dialog exists, so the list of the next one must find it. The first
    // line, 50, comes back as Vitcarton and the fifth, 120, as longueur_pli.
    scale_file.write("50\r\n100\r\n5\r\n4\r\n120\r\n 2\r\n60\r\n62\r\n");
    scale_file.close();

    dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(In<QLineEdit>(dialog, it.key().toUtf8().constData())->text(), it.value())
            << it.key().toStdString();
    EXPECT_EQ(In<QComboBox>(dialog, "Type_machine")->currentText(), "Punch");
    auto *scale = In<QComboBox>(dialog, "Standard");
    ASSERT_EQ(scale->count(), 3);
    EXPECT_EQ(scale->itemText(2), "Orgue 26");
    Pick(scale, "Orgue 26");
    EXPECT_EQ(In<QLineEdit>(dialog, "Vitcarton")->text(), "50");
    EXPECT_EQ(window->Form().Settings().longueur_pli, "120");
    EXPECT_NE(Messages().find("Standard : Orgue 26"), std::string::npos);
}

TEST_F(Dialogs_gui, the_folding_dialog_snaps_its_length_and_writes_the_file) {
    QDialog *dialog = Open("fich_GC_pliage", "Form4");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Folding Gcode file figures");
    auto *distance = In<QLineEdit>(dialog, "Dist_plis_G");
    auto *folds = In<QLineEdit>(dialog, "Nb_plis_G");
    auto *length = In<QLineEdit>(dialog, "L_carton_G");
    EXPECT_EQ(distance->text() + " " + folds->text() + " " + length->text(), "160 10 1600");
    // The rows run in order on the same fields, each starting from what the last one left. A new
    // length is rounded to whole folds, a half going to the even count: 2480 / 160 = 15.5 gives 16
    // folds and 2560, while 2320 / 160 = 14.5 gives 14 and 2240. A new distance keeps the length
    // and recounts the folds, 1600 / 200 = 8, except that 0 leaves both alone. A new fold count
    // sets the length, 3 x 160 = 480.
    const struct {
        QLineEdit *Field;
        const char *Typed, *Fields;
    } cases[] = {
        {length, "2400", "160 15 2400"},  {length, "2480", "160 16 2560"},
        {length, "2320", "160 14 2240"},  {length, "1600", "160 10 1600"},
        {distance, "200", "200 8 1600"},  {distance, "0", "0 8 1600"},
        {distance, "160", "160 10 1600"}, {folds, "0", "160 0 0"},
        {folds, "3", "160 3 480"},
    };
    for (const auto &c : cases) {
        Type(c.Field, c.Typed);
        // Return ends the edit: the expected figures belong to the whole number, not to its first
        // digits.
        QTest::keyClick(c.Field, Qt::Key_Return);
        EXPECT_EQ((distance->text() + " " + folds->text() + " " + length->text()).toStdString(),
                  c.Fields)
            << c.Field->objectName().toStdString() << " " << c.Typed;
    }
    QTest::mouseClick(In<QPushButton>(dialog, "Genere"), Qt::LeftButton);
    // The name carries the folds and the distance left by the last row, 3 and 160.
    const QString file = Home->path() + "/Documents/Tamvik/Temp/Pliage3x160.gcode";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_NE(Messages().find("Folding file generated:"), std::string::npos);
    EXPECT_NE(Messages().find("--> 3 folds 160 mm apart"), std::string::npos);
    EXPECT_TRUE(dialog->isVisible());                   // generating does not close it
    EXPECT_EQ(Open("fich_GC_pliage", "Form4"), dialog); // the menu again: the same fields
    EXPECT_EQ(folds->text(), "3");
    dialog->close();
    // The dialog has to be really gone before the next opening, or its 3 folds could be found
    // again in place of the fresh 10.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = Open("fich_GC_pliage", "Form4"); // opened again: from the fold length
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(In<QLineEdit>(dialog, "Nb_plis_G")->text(), "10");
}

TEST_F(Dialogs_gui, the_folding_dialog_is_refused_on_the_punch_and_without_a_fold_length) {
    QDialog *settings = Open("Param_perf", "Form2");
    ASSERT_NE(settings, nullptr);
    Pick(In<QComboBox>(settings, "Standard"), "Kestrow 20"); // no fold length
    EXPECT_EQ(Answer_message_box([&] { Open("fich_GC_pliage", "Form4"); }),
              "Define a fold length in the standard definition file\r\n");
    EXPECT_EQ(window->findChild<QDialog *>("Form4"), nullptr);
    // Brings back a scale with a fold length, so that the second refusal can come from the machine
    // alone.
    Pick(In<QComboBox>(settings, "Standard"), "Varnel 27-29");
    Pick(In<QComboBox>(settings, "Type_machine"), "Punch");
    EXPECT_EQ(Answer_message_box([&] { Open("fich_GC_pliage", "Form4"); }),
              "Only available in laser mode\r\n");
    EXPECT_EQ(window->findChild<QDialog *>("Form4"), nullptr);
}

// The typing a user does: key by key with a pause, or every key queued at once (the keys
// of a fast typist that reach the program while it is busy).
enum class Typing { Each_12_ms, Each_1_ms, Queued };

void Type_into(QLineEdit *field, const QString &text, Typing typing) {
    field->setFocus();
    // Sent at once even for queued typing, so the old text is already selected when the first
    // queued key arrives.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (typing != Typing::Queued) {
        QTest::keyClicks(field, text, Qt::NoModifier, typing == Typing::Each_12_ms ? 12 : 1);
        return;
    }
    for (const QChar key : text) {
        // Codes are worked out for the minus sign and digits, which is enough for the queued "-5".
        // The character itself travels as the event's text, which is what a line edit inserts.
        const int code = key == '-'      ? Qt::Key_Minus
                         : key.isDigit() ? Qt::Key_0 + key.digitValue()
                                         : Qt::Key_unknown;
        // The event queue takes ownership of a posted event and deletes it after delivery, hence
        // new without delete.
        QCoreApplication::postEvent(field,
                                    new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, key));
        QCoreApplication::postEvent(field,
                                    new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, key));
    }
}

TEST_F(Dialogs_gui,
       a_bridge_length_typed_fast_into_a_refused_value_leaves_punch_off_and_the_good_file) {
    QPushButton *punch = Open_demo();
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    auto *bridges = In<QLineEdit>(dialog, "Lgponts");
    const std::string refused =
        "Bridges length (Lgponts) is \"-5\": it must be a number from 0 to 100 mm"
        "; no G-code generated, nothing to punch";
    int refusals = 0;
    for (Typing typing : {Typing::Each_12_ms, Typing::Each_1_ms, Typing::Queued}) {
        SCOPED_TRACE(static_cast<int>(typing));
        // Each round starts from a good value: it makes a roll, which gives the file to compare
        // with and lets the same refusal be said again.
        Type_into(bridges, "1.5", Typing::Each_1_ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return punch->isEnabled(); }, 5000)) << Messages();
        const QByteArray good = Gcode();
        const int ready = Count("Ready to punch");
        Type_into(bridges, "-5", typing);
        // Queued keys are delivered only once the event loop runs, so the text is waited for
        // before the button is checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bridges->text() == "-5"; }, 1000));
        EXPECT_FALSE(punch->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Count(refused) > refusals; }, 5000)) << Messages();
        // Two full delays leave room for a late generation, which would show as a second refusal,
        // another "Ready to punch" or a changed file.
        QTest::qWait(2 * Idle_generation::Delai_ms);
        // Checks that exactly one refusal was added and moves the base count on for the next
        // round.
        EXPECT_EQ(Count(refused), ++refusals);
        EXPECT_EQ(Count("Ready to punch"), ready);
        EXPECT_FALSE(punch->isEnabled());
        EXPECT_TRUE(Gcode() == good) << "the refused value changed the file on disk";
        // The record keeps the text as typed even though it is refused: the range is checked when
        // generating, not when storing.
        EXPECT_EQ(window->Form().Settings().Lgponts, "-5");
    }
}

TEST_F(Dialogs_gui,
       a_roll_speed_of_0_or_a_laser_power_abc_typed_is_refused_as_soon_as_typing_pauses) {
    QPushButton *punch = Open_demo();
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char *Field, *Typed, *Good, *Says;
    } cases[] = {
        {"Vitcarton", "0", "60",
         "Roll speed (Vitcarton) is \"0\": it must be a number from 1 to 1000 mm/s"},
        {"Laser_power", "abc", "1000",
         "Laser maximum power (Laser_power) is \"abc\": it must be a number from 0 to 1000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field);
        auto *field = In<QLineEdit>(dialog, c.Field);
        const QByteArray good = Gcode();
        Type(field, c.Typed);
        EXPECT_FALSE(punch->isEnabled()); // from the first key
        // One message for the whole word: "a" and "ab" are edits too, but the pause comes after
        // "abc".
        ASSERT_TRUE(QTest::qWaitFor([&] { return Count(c.Says) == 1; }, 5000)) << Messages();
        EXPECT_FALSE(punch->isEnabled());
        EXPECT_TRUE(Gcode() == good) << "the refused value changed the file on disk";
        // The good value makes a roll again, so the next case starts with Punch enabled and a
        // current file.
        Type(field, c.Good);
        EXPECT_TRUE(QTest::qWaitFor([&] { return punch->isEnabled(); }, 5000)) << Messages();
    }
}

// A refused value is said once: the edits after it that leave it refused say nothing more,
// with a piece open or not; once a roll is made, the same value is refused aloud again.
TEST_F(Dialogs_gui, a_refusal_is_said_once_whatever_is_edited_after_it) {
    const std::string refused = "Roll speed (Vitcarton) is \"0\": it must be a number from 1 to "
                                "1000 mm/s";
    for (const bool piece : {false, true}) {
        SCOPED_TRACE(piece ? "a piece open" : "no piece");
        if (piece)
            Open_demo();
        QDialog *dialog = Open("Param_perf", "Form2");
        ASSERT_NE(dialog, nullptr);
        // Both passes use the same window, so the refusals are counted from here and not from
        // zero.
        const int before = Count(refused);
        auto type_and_pause = [&](const char *field, const char *text) {
            Type(In<QLineEdit>(dialog, field), text);
            // Longer than the idle delay, so each edit gets its own attempt at generation before
            // the next is typed.
            QTest::qWait(Idle_generation::Delai_ms + 200);
        };
        type_and_pause("Vitcarton", "0");
        EXPECT_EQ(Count(refused), before + 1) << Messages();
        type_and_pause("Talon", "6.4");
        type_and_pause("Fourchette", "-3"); // refused too, after the roll speed
        EXPECT_EQ(Count(refused), before + 1) << Messages();
        // With the roll speed good, the width of -3 becomes the refusal that stands. The roll
        // speed is then refused afresh at the next 0, which makes the count before + 2.
        type_and_pause("Vitcarton", "60"); // the width's refusal now
        type_and_pause("Vitcarton", "0");
        EXPECT_EQ(Count(refused), before + 2) << Messages();
        type_and_pause("Fourchette", "7");
        EXPECT_EQ(Count(refused), before + 2) << Messages();
        // Leaves settings that can be generated, so that the second pass does not begin with a
        // refusal already said.
        type_and_pause("Vitcarton", "60");
        type_and_pause("Talon", "6.3");
    }
}

// The file the window writes is the one tamvik-cli writes for the same piece and settings:
// on the default roll speed, and on a roll speed typed into the settings dialog whose Y values
// are no whole thousandths.
TEST_F(Dialogs_gui, the_window_writes_the_gcode_tamvik_cli_writes_on_the_same_settings) {
    // No settings are passed on the command line: the child process inherits the temporary HOME,
    // so it works from the settings stored there.
    auto cli_gcode = [] {
        const QString output = Home->path() + "/cli.gcode";
        QProcess cli;
        cli.start(TAMVIK_CLI_PATH, {"gcode", "--output", output, Home->path() + "/demo.mid"});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QPushButton *punch = Open_demo();
    const QByteArray at_60 = Gcode();
    EXPECT_TRUE(at_60 == cli_gcode());
    QDialog *dialog = Open("Param_perf", "Form2");
    ASSERT_NE(dialog, nullptr);
    // Counted before typing because Punch is already enabled: waiting for the button alone could
    // end on the old roll.
    const int ready = Count("Ready to punch");
    Type(In<QLineEdit>(dialog, "Vitcarton"), "62.35");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Count("Ready to punch") > ready && punch->isEnabled(); }, 5000))
        << Messages();
    // Shows that the new speed reached the file; without it the last comparison could pass on an
    // unchanged roll.
    EXPECT_FALSE(Gcode() == at_60);
    window->close(); // the settings are stored as the program ends
    EXPECT_TRUE(Gcode() == cli_gcode());
}

int main(int argc, char **argv) {
    return tamvik::testing::Run_in_offscreen_home(argc, argv, Home);
}
