/*
 * Lists the languages on offer and keeps the user's choice in the settings store, checking the
 * code when it is read rather than when it is written.
 */
#include "app/Language_choice.h"

#include "common/Translation.h"

#include <algorithm>
#include <cstring>

namespace tamvik {

namespace {

constexpr Language Languages[] = {
    {"", Tr_noop("As the system")}, {"en", "English"}, {"fr", "Français"}, {"de", "Deutsch"},
    {"nl", "Nederlands"},
};

constexpr const char *Section = "Window";
constexpr const char *Key = "Language";

} // namespace

std::span<const Language> Program_languages() {
    return Languages;
}

std::string Chosen_language(Settings_store &store) {
    // A missing setting becomes the empty code, which matches the first entry.
    const std::string code = store.Read(Section, Key, "").value_or("");
    const bool known = std::any_of(std::begin(Languages), std::end(Languages),
                                   [&](const Language &l) { return code == l.Code; });
    return known ? code : std::string();
}

void Choose_language(Settings_store &store, const std::string &code) {
    // Stored unchecked: Chosen_language turns an unlisted code into the empty one.
    store.Write(Section, Key, code);
}

} // namespace tamvik
