// The translations are complete and keep what a reader needs of the English text: every
// text marked in the sources has a translation in every language, none fuzzy, and none
// drops a placeholder, a number, an option, a Grbl command or a file name.
#include "Po_entries.h"
#include "common/Translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace tamvik::test {
namespace {

const std::string Po_folder = TAMVIK_SOURCE_DIR "/po";

// Words are split at any whitespace, so LINGUAS may hold its codes on one line or on several. Each
// word must also be the name of a .po file in the same folder.
std::vector<std::string> Languages() {
    std::ifstream in(Po_folder + "/LINGUAS");
    std::vector<std::string> languages;
    for (std::string language; in >> language;)
        languages.push_back(language);
    return languages;
}

// What a translation must keep of its text, each as often as the text has it.
std::multiset<std::string> Kept_tokens(const std::string &text) {
    // The leftmost match wins and, at one position, the first alternative that fits: "Save %1 as
    // roll2.mid" gives "%1" and "roll2.mid", with neither digit counted on its own. A decimal such
    // as 1.5 gives "1" and "5", so a translation that writes 1,5 still matches.
    static const std::regex token(
        R"(%[1-9]|[0-9]+|--[a-z][a-z-]*|\$[A-Za-z0-9=#]+|)"
        R"([A-Za-z0-9_*~/-]*\.(mid|midi|kar|rep|gcode|ini|hex|pdf|svg|png|wav|txt)\b)");
    std::multiset<std::string> kept;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it)
        kept.insert(it->str());
    return kept;
}

// A multiset is walked in sorted order, so equal sets give equal strings wherever a translation
// puts its words: "%2 of %1" and "%1 of %2" both give " %1 %2". Comparing these strings lets a
// failure show the tokens themselves.
std::string Listed(const std::multiset<std::string> &tokens) {
    std::string text;
    for (const std::string &t : tokens)
        text += " " + t;
    return text;
}

TEST(Catalogues, TheTemplateHoldsEveryTextTheSourcesMark) {
    // The process number keeps test processes running at the same time from writing to one file.
    const std::string fresh = (std::filesystem::temp_directory_path() /
                               ("tamvik-fresh-" + std::to_string(::getpid()) + ".pot"))
                                  .string();
    const std::string command =
        "bash " TAMVIK_SOURCE_DIR "/scripts/extract-texts.sh " + fresh + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // std::set gives the sorted order that set_difference requires, and a text found twice counts
    // once.
    std::set<std::string> marked, kept;
    for (const Po_entry &e : Read_po_entries(fresh))
        marked.insert(e.Id);
    std::filesystem::remove(fresh);
    for (const Po_entry &e : Read_po_entries(Po_folder + "/tamvik.pot"))
        kept.insert(e.Id);
    std::vector<std::string> missing, stale;
    // Missing texts are marked but not in the template; stale ones are in the template but no
    // longer marked. Either kind fails the test.
    std::set_difference(marked.begin(), marked.end(), kept.begin(), kept.end(),
                        std::back_inserter(missing));
    std::set_difference(kept.begin(), kept.end(), marked.begin(), marked.end(),
                        std::back_inserter(stale));
    EXPECT_TRUE(missing.empty() && stale.empty())
        << missing.size()
        << " texts not in po/tamvik.pot (first: " << (missing.empty() ? "" : missing[0]) << "), "
        << stale.size() << " no longer in the sources (first: " << (stale.empty() ? "" : stale[0])
        << "): run scripts/update-catalogues.sh";
}

TEST(Catalogues, EveryLanguageTranslatesEveryText) {
    const std::vector<Po_entry> texts = Read_po_entries(Po_folder + "/tamvik.pot");
    ASSERT_FALSE(texts.empty());
    for (const std::string &language : Languages()) {
        std::map<std::string, Po_entry> translated;
        for (const Po_entry &e : Read_po_entries(Po_folder + "/" + language + ".po"))
            translated[e.Id] = e;
        for (const Po_entry &text : texts) {
            const auto found = translated.find(text.Id);
            // Every plural form must be filled in: an entry with two forms, one of them empty,
            // still counts as untranslated.
            const bool done =
                found != translated.end() && !found->second.Fuzzy &&
                !found->second.Strings.empty() &&
                std::none_of(found->second.Strings.begin(), found->second.Strings.end(),
                             [](const std::string &s) { return s.empty(); });
            EXPECT_TRUE(done) << language << ".po has no translation of \"" << text.Id << "\"";
        }
    }
}

TEST(Catalogues, NoTranslationDropsWhatTheTextNames) {
    for (const std::string &language : Languages())
        for (const Po_entry &e : Read_po_entries(Po_folder + "/" + language + ".po")) {
            // These entries are already reported by EveryLanguageTranslatesEveryText, so they are
            // not reported a second time here.
            if (e.Fuzzy || e.Strings.empty() || e.Strings[0].empty())
                continue;
            if (e.Plural_id.empty()) {
                EXPECT_EQ(Listed(Kept_tokens(e.Strings[0])), Listed(Kept_tokens(e.Id)))
                    << language << ".po: \"" << e.Id << "\" -> \"" << e.Strings[0] << "\"";
                continue;
            }
            // A plural's forms may each leave out the count; together they keep the rest.
            const std::multiset<std::string> plural = Kept_tokens(e.Plural_id);
            // A form may use tokens of the English singular or plural, but nothing that is in
            // neither. Only presence is checked here, not how often a token occurs.
            for (const std::string &form : e.Strings)
                for (const std::string &t : Kept_tokens(form))
                    EXPECT_TRUE(plural.count(t) || Kept_tokens(e.Id).count(t))
                        << language << ".po: \"" << form << "\" adds " << t;
            // The last form is held to the full English plural, count included, so the placeholder
            // for the number cannot vanish from all the forms.
            std::multiset<std::string> last = Kept_tokens(e.Strings.back());
            EXPECT_EQ(Listed(last), Listed(plural))
                << language << ".po: \"" << e.Plural_id << "\" -> \"" << e.Strings.back() << "\"";
        }
}

TEST(Catalogues, FillPutsEachValueWhereTheTranslationNamesIt) {
    // A percent sign with no digit after it is plain text, and %3 stays as it stands because only
    // two values are given.
    EXPECT_EQ(Fill("%2 before %1, 100 % and %3", "a", "b"), "b before a, 100 % and %3");
    EXPECT_EQ(Fill("%1", "%2", "x"), "%2"); // a value is never read again
}

TEST(Catalogues, TheProgramSpeaksTheChosenLanguage) {
    Start_translation_from(TAMVIK_BINARY_DIR "/share/locale", "fr");
    const std::vector<Po_entry> texts = Read_po_entries(Po_folder + "/fr.po");
    ASSERT_FALSE(texts.empty());
    // An entry from the middle of the catalogue stands for the rest: with 300 texts it is number
    // 150, counted from 0.
    const Po_entry &some = texts[texts.size() / 2];
    EXPECT_STREQ(Tr(some.Id.c_str()), some.Strings[0].c_str());
    // Starting again must replace the French texts within the same process; in English, Tr gives
    // back the text it was asked for.
    Start_translation_from(TAMVIK_BINARY_DIR "/share/locale", "en");
    EXPECT_STREQ(Tr(some.Id.c_str()), some.Id.c_str());
}

} // namespace
} // namespace tamvik::test
