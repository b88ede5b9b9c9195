// The user's language. Every text a user reads goes through Tr(), looked up in the
// program's gettext catalogue (po/); the English text is the key and what is shown where
// the catalogue has no translation, so reports stay English under the C locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tamvik {

// Looks the catalogue up under the locale's messages (LANG, LC_MESSAGES, LANGUAGE), or in
// `language` ("fr", "de", "nl") when the user chose one, from the folder of catalogues
// beside the running executable.
void Start_translation(std::string_view language = {});
// The same from a given folder of catalogues (prefix/share/locale), for tests.
void Start_translation_from(const std::string &catalogue_folder, std::string_view language = {});

// The text in the user's language.
const char *Tr(const char *english);
// The singular or the plural text in the user's language, by count.
const char *Trn(const char *singular, const char *plural, unsigned long count);
// Marks a text kept in a table for the catalogue; Tr() translates it where it is shown.
constexpr const char *Tr_noop(const char *english) {
    return english;
}

// The text with %1 ... %9 replaced by the values, wherever the translation puts them.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);
template <class... Values> std::string Fill(std::string_view text, const Values &...values) {
    return Fill(text, {std::string_view(values)...});
}

} // namespace tamvik
