/*
 * Connects the program to its gettext catalogue and puts values into texts. Start_translation
 * finds the catalogue folder from the running executable and passes it to Start_translation_from,
 * which sets the message locale and binds the domain that Tr and Trn look up. One of the two must
 * run before a lookup can use that folder.
 */
#include "common/Translation.h"

#include "common/Program_data.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <libintl.h>

namespace tamvik {

namespace {

constexpr const char *Domain = "tamvik";

// The catalogues as installed (prefix/bin or prefix/libexec/tamvik -> prefix/share/locale)
// and as mirrored in the build tree.
std::string Catalogue_folder_near(const std::string &executable_folder) {
    for (const char *relative : {"../share/locale", "../../share/locale"}) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(executable_folder) / relative;
        // A folder counts only when it holds "fr"; with the error code, a failed check reads as
        // false instead of throwing.
        if (std::filesystem::is_directory(folder / "fr", ec))
            return folder.lexically_normal().string();
    }
    return "/usr/share/locale";
}

} // namespace

void Start_translation_from(const std::string &catalogue_folder, std::string_view language) {
    // Messages only: numbers keep the conventions the program sets apart.
    const char *messages = std::setlocale(LC_MESSAGES, "");
    // LANGUAGE outranks the locale's own language in gettext; an empty choice leaves the
    // environment in force.
    if (!language.empty()) {
        ::setenv("LANGUAGE", std::string(language).c_str(), 1);
        // gettext ignores LANGUAGE under the plain C locale, which C.UTF-8 is not.
        if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
            std::strcmp(messages, "POSIX") == 0)
            std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    bindtextdomain(Domain, catalogue_folder.c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
}

void Start_translation(std::string_view language) {
    Start_translation_from(Catalogue_folder_near(Running_executable_folder()), language);
}

const char *Tr(const char *english) {
    return dgettext(Domain, english);
}

const char *Trn(const char *singular, const char *plural, unsigned long count) {
    return dngettext(Domain, singular, plural, count);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size() + 16 * values.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(text[i + 1] - '1');
            // A marker without a value stays as written: "%3" with two values is copied. Inserted
            // values are not scanned again, so a "%1" inside one survives.
            if (index < values.size()) {
                out += values.begin()[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace tamvik
