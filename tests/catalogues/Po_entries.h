// The entries of a gettext catalogue (.po or .pot), read for the checks of the translations.
#pragma once

#include <string>
#include <vector>

namespace tamvik::test {

struct Po_entry {
    std::string Id;                   // the English text
    std::string Plural_id;            // its plural, when it has one
    std::vector<std::string> Strings; // the translations (one per plural form)
    bool Fuzzy = false;
};

// The live entries of the catalogue at `path` (not the header, not the obsolete ones).
std::vector<Po_entry> Read_po_entries(const std::string &path);

} // namespace tamvik::test
