// Puts the program in the user's language at its start: the chosen one (see
// Language_choice.h) or the system's, for its texts, Qt's own dialogs and the numbers.
#pragma once

#include <QApplication>

namespace tamvik {

void Start_in_chosen_language(QApplication &app);

} // namespace tamvik
