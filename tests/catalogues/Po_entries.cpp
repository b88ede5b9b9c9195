/*
 * Turns a gettext catalogue into a list of entries, line by line. The keyword that opens a line
 * picks the field to set, and bare quoted lines after it are appended to that field through a
 * pointer into the entry being built. A blank line, a msgid that follows translations, or the end
 * of the file closes the entry. An entry with an empty msgid, as the header has, is dropped.
 */
#include "Po_entries.h"

#include <fstream>
#include <stdexcept>

namespace tamvik::test {

namespace {

// The text between the first and the last quote of a line, its escapes read.
std::string Quoted(const std::string &line) {
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    if (first == std::string::npos || last <= first)
        throw std::runtime_error("not a quoted text: " + line);
    std::string text;
    for (size_t i = first + 1; i < last; ++i) {
        // The escaped character is taken together with its backslash, so "a\"b" reads as a"b; the
        // bound keeps the closing quote out of the text.
        if (line[i] == '\\' && i + 1 < last) {
            const char c = line[++i];
            text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            text += line[i];
        }
    }
    return text;
}

bool Starts(const std::string &line, const char *prefix) {
    return line.rfind(prefix, 0) == 0;
}

} // namespace

std::vector<Po_entry> Read_po_entries(const std::string &path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Po_entry> entries;
    Po_entry entry;
    std::string *filling = nullptr;
    bool started = false;
    const auto finish = [&] {
        if (started && !entry.Id.empty())
            entries.push_back(entry);
        entry = Po_entry{};
        filling = nullptr;
        started = false;
    };
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (Starts(line, "#,")) {
            entry.Fuzzy = line.find("fuzzy") != std::string::npos;
        } else if (Starts(line, "#")) {
            continue; // comments, locations and obsolete entries (#~)
        } else if (Starts(line, "msgctxt")) {
            // Without this, continuation lines of the context would be added to the field filled
            // before it.
            filling = nullptr;
        } else if (Starts(line, "msgid_plural")) {
            // Tested before msgid, which is a prefix of this keyword.
            entry.Plural_id = Quoted(line);
            filling = &entry.Plural_id;
        } else if (Starts(line, "msgid")) {
            if (started && !entry.Strings.empty())
                finish();
            started = true;
            entry.Id = Quoted(line);
            filling = &entry.Id;
        } else if (Starts(line, "msgstr")) {
            entry.Strings.push_back(Quoted(line));
            // Taken anew after each push_back, which may move the strings and leave an older
            // pointer dangling.
            filling = &entry.Strings.back();
        } else if (Starts(line, "\"") && filling) {
            *filling += Quoted(line);
        }
    }
    finish();
    return entries;
}

} // namespace tamvik::test
