/*
 * Works out the decimal separator from the environment on the first call and keeps it, so later
 * changes to the variables have no effect.
 */
#include "platform/posix/Posix_locale.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace tamvik {

namespace {

std::string Separator_of_environment() {
    const char *name = nullptr;
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    // The C locale in any of its names has a point: no need to load it.
    const std::string_view named = name ? name : "C";
    if (named == "C" || named == "POSIX" || named.starts_with("C."))
        return ".";
    // Loads the numeric category into a separate object, leaving the process's own locale
    // untouched.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return ".";
    const char *radix = nl_langinfo_l(RADIXCHAR, locale);
    // Copied before freelocale, since the radix string belongs to the locale.
    std::string separator = radix && *radix ? radix : ".";
    freelocale(locale);
    return separator;
}

} // namespace

std::string Posix_locale::Decimal_separator() {
    // Empty means not asked yet: the helper never returns an empty string.
    if (Separator_.empty())
        Separator_ = Separator_of_environment();
    return Separator_;
}

} // namespace tamvik
