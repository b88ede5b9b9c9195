// The window in the language the user chose, as the program starts it: its menus, its
// report with the language's numbers, and Qt's own buttons.
#include "Offscreen_home.h"
#include "Open_dialog.h"
#include "app/Language_choice.h"
#include "app/Language_start.h"
#include "app/Main_window.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Qt_settings_store.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Checks translation in both directions through the stored settings. The parameterised test stores
// a language, starts the application in it and only then builds the window, whose menu, report and
// buttons it compares with one row of a table. The other test goes the opposite way: it picks a
// language in the settings dialog and reads the stored code back. Both work on the same user
// settings, so each leaves its choice behind.
QTemporaryDir *Home = nullptr;

struct Spoken {
    const char *Language;
    const char *File_menu, *Open_entry, *Ready, *Cut_length, *Cancel;
};

// The & before a shortcut letter is part of the text compared, so a translation that moves it
// fails as well.
const Spoken Languages[] = {
    {"fr", "&Fichier", "&Ouvrir un fichier MIDI...", "Prêt à perforer",
     "Longueur des découpes : 10,78 m", "Annuler"},
    {"de", "&Datei", "MIDI-Datei &öffnen...", "Bereit zum Stanzen", "Schnittlänge: 10,78 m",
     "Abbrechen"},
};

// GoogleTest finds this by argument lookup and prints "fr" for a failing row instead of the bytes
// of the struct.
void PrintTo(const Spoken &spoken, std::ostream *out) {
    *out << spoken.Language;
}

class Window_language : public ::testing::TestWithParam<Spoken> {};

TEST_P(Window_language, menus_report_and_qt_buttons_speak_the_chosen_language) {
    const Spoken &spoken = GetParam();
    {
        // The store lives in its own block and is flushed, because the start below is handed only
        // the application and has to find the choice in the settings.
        Qt_settings_store store;
        Choose_language(store, spoken.Language);
        ASSERT_TRUE(store.Flush());
    }
    // Must come before the window is built, so that its menus are made with the translation
    // already in place.
    Start_in_chosen_language(*qApp);
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));

    // The menu bar's first title, opened by a click, shows its entries translated.
    QMenuBar *bar = window.menuBar();
    // value(0) gives null for an empty menu bar, which the next line reports; indexing would stop
    // the whole program.
    QAction *file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().toStdString(), spoken.File_menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }, 2000));
    QStringList entries;
    for (QAction *entry : file->menu()->actions())
        entries << entry->text();
    EXPECT_TRUE(entries.contains(QString::fromUtf8(spoken.Open_entry)))
        << entries.join(" | ").toStdString();
    // The open menu would catch the keys and clicks meant for the open dialog.
    QTest::keyClick(file->menu(), Qt::Key_Escape);

    // The demo's report, its lengths written with the language's decimal comma.
    test::Open_through_dialog(window, QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid");
    const QString report = window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
    EXPECT_TRUE(report.contains(QString::fromUtf8(spoken.Ready))) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8(spoken.Cut_length))) << report.toStdString();

    // Qt's own texts come from Qt's catalogue of the language.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), spoken.Cancel);
    window.close();
}

TEST(Window_language, a_language_chosen_in_the_settings_is_kept_for_the_next_start) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    ASSERT_TRUE(test::Click_menu_entry(window, window.findChild<QAction *>("Param_perf")));
    QComboBox *list = nullptr;
    // The dialog is recognised by holding a list named "Language"; the assignment inside the
    // condition leaves that list in the outer pointer for the steps after the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && (list = top->findChild<QComboBox *>("Language")))
                    return true;
            return false;
        },
        5000));
    ASSERT_TRUE(test::Choose_in_list(*list, "Nederlands"));
    // Leaving with Escape must not undo the choice: the store is read only afterwards.
    QTest::keyClick(list->window(), Qt::Key_Escape);
    Qt_settings_store store;
    EXPECT_EQ(Chosen_language(store), "nl");
    window.close();
}

// The code becomes the end of the test's name, as in .../fr, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, Window_language, ::testing::ValuesIn(Languages),
                         [](const auto &info) { return std::string(info.param.Language); });

} // namespace

int main(int argc, char **argv) {
    return tamvik::testing::Run_in_offscreen_home(argc, argv, Home);
}
