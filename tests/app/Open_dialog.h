// Opens a piece through the real "Open midi file..." command of a shown main window, once
// its start-up has asked the board: the file dialog comes up and the path is typed into
// its file name field, as a user does.
#pragma once

#include "app/Main_window.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tamvik::test {

// Lets the window run its start-up steps that talk to the board (they follow its showing).
inline bool Wait_for_the_board_steps(Main_window &window) {
    return QTest::qWaitFor([&] { return window.Form().Machine_demarree; }, 30000);
}

// Types a path into a shown file dialog's file name field, as a user does, and accepts it.
// The dialog's completion popup is left out: filled in by a background file scan, it can
// land in the middle of the typing. A path that did not arrive whole closes the dialog
// unanswered, so that the test fails instead of typing again for ever. A dialog is answered
// once, even when the user's timer comes round again while the typing is under way.
inline void Type_file_name(QFileDialog &dialog, QLineEdit &name, const QString &path) {
    if (dialog.property("tamvik_answered").toBool())
        return;
    dialog.setProperty("tamvik_answered", true);
    name.setCompleter(nullptr);
    dialog.activateWindow();
    name.setFocus();
    QTest::keyClick(&name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&name, path);
    if (name.text() == path)
        static_cast<QDialog &>(dialog).accept();
    else
        static_cast<QDialog &>(dialog).reject();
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
    if (auto *open = window.findChild<QAction *>("Ouvre_midi"); open && open->isEnabled())
        open->trigger();
    answer.stop();
    return shown_folder;
}

} // namespace tamvik::test
