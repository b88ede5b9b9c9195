// The language the user chose for the program, beside "as the system": kept with the
// window's settings and applied when the program starts.
#pragma once

#include "platform/Settings_store.h"

#include <span>
#include <string>

namespace tamvik {

struct Language {
    const char *Code; // gettext's and QLocale's name; empty: the system's language
    const char *Name; // as its speakers write it; "As the system" is translated where shown
};

// The languages the program speaks, the system's first.
std::span<const Language> Program_languages();

// The chosen language's code, empty for the system's (also for a value no longer known).
std::string Chosen_language(Settings_store &store);
void Choose_language(Settings_store &store, const std::string &code);

} // namespace tamvik
