// Opens a piece through the real "Open midi file..." command of a shown main window, once
// its start-up has asked the board: the file dialog comes up and the path goes into its
// file name field.
#pragma once

#include "app/Main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace tamvik::test {

// Lets the window run its start-up steps that talk to the board (they follow its showing).
inline bool Wait_for_the_board_steps(Main_window &window) {
    return QTest::qWaitFor([&] { return window.Form().Machine_started(); }, 30000);
}

// Waits until every procedure a click or a key started (a command, a job, an upload) has
// returned to the window.
inline bool Wait_for_the_procedures(Main_window &window, int limit_ms = 60000) {
    return QTest::qWaitFor([&] { return window.Form().Loop().Running() == 0; }, limit_ms);
}

// Puts a path into a shown file dialog's file name field and accepts it. The field is Qt's
// own: typed key by key, its completion scan races the keys on a loaded machine.
inline void Type_file_name(QFileDialog &dialog, QLineEdit &name, const QString &path) {
    name.setText(path);
    static_cast<QDialog &>(dialog).accept();
}

// Clicks a menu entry as a person does: the menu's title in the menu bar, the submenus on
// the way, then the entry. False when the entry is in no menu of the window.
inline bool Click_menu_entry(Main_window &window, QAction *entry) {
    const auto menu_of = [](QAction *action) -> QMenu * {
        for (QObject *holder : action->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(holder))
                return menu;
        return nullptr;
    };
    std::vector<QAction *> path{entry}; // from the entry up to the menu bar's title
    for (QMenu *menu = menu_of(entry); menu; menu = menu_of(menu->menuAction()))
        path.push_back(menu->menuAction());
    QMenuBar *bar = window.menuBar();
    if (path.size() < 2 || !bar->actions().contains(path.back()))
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.back()).center());
    for (size_t k = path.size() - 1; k-- > 0;) {
        QMenu *menu = path[k + 1]->menu();
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(path[k]).center());
    }
    return true;
}

// Returns the folder the dialog showed when it came up (empty when no dialog came).
inline QString Open_through_dialog(Main_window &window, const QString &path) {
    Wait_for_the_board_steps(window);
    QString shown_folder;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
                if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit")) {
                    shown_folder = dialog->directory().absolutePath();
                    Type_file_name(*dialog, *name, path);
                }
    });
    answer.start(50);
    if (auto *open = window.findChild<QAction *>("Ouvre_midi"); open && open->isEnabled()) {
        // The dialog is opened, not run: the opening goes on once it is answered.
        if (Click_menu_entry(window, open) &&
            QTest::qWaitFor([&] { return !shown_folder.isEmpty(); }, 10000))
            Wait_for_the_procedures(window);
    }
    answer.stop();
    return shown_folder;
}

// Picks an entry of a drop-down list as a person does: a click opens the list, the arrow
// keys go to the entry and Return takes it. False when the entry is not there.
inline bool Choose_in_list(QComboBox &box, const QString &text) {
    const int row = box.findText(text);
    if (row < 0)
        return false;
    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView *list = box.view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
        return false;
    QTest::keyClick(list, Qt::Key_Home);
    for (int k = 0; k < row; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !list->isVisible() && box.currentIndex() == row; }, 2000);
}

} // namespace tamvik::test
