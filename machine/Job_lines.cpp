/*
 * Reads a G-code file into lines and tells by plain text tests what a line does. Coordinates are
 * looked up after comments are stripped, whereas the tests for hole starts, strikes and the like
 * look at the raw line from its first character. Nothing is kept between calls.
 */
#include "machine/Job_lines.h"

#include "common/Content_hash.h"
#include "common/Grbl_text.h"
#include "common/Numbers.h"

#include <fstream>
#include <iterator>

namespace tamvik {

namespace {

// The line without its comments, as Grbl reads it.
std::string Without_comment(std::string_view ligne) {
    std::string out;
    bool parenthesis = false;
    for (char c : ligne) {
        // A ';' inside parentheses is comment text and does not end the line: "G0 (a;b) Y2" still
        // yields its Y.
        if (c == ';' && !parenthesis)
            break;
        if (c == '(')
            parenthesis = true;
        else if (c == ')' && parenthesis)
            parenthesis = false;
        else if (!parenthesis)
            out += c;
    }
    return out;
}

bool M5_en_4(std::string_view ligne) {
    // The size test comes first because substr throws when its start lies past the end.
    return ligne.size() >= 5 && ligne.substr(3, 2) == "M5";
}

} // namespace

std::optional<double> Axis_value(std::string_view ligne, char lettre) {
    const std::string code = Without_comment(ligne);
    const size_t at = code.find(lettre);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t end = code.find(' ', at + 1);
    return Leading_number(
        std::string_view(code).substr(at + 1, end == std::string::npos ? end : end - at - 1));
}

double Valeur_Y(std::string_view ligne) {
    return Axis_value(ligne, 'Y').value_or(0.0);
}

bool Is_hole_start(std::string_view ligne) {
    return ligne.starts_with("G0") && !M5_en_4(ligne);
}
bool Is_tool_off(std::string_view ligne) {
    return M5_en_4(ligne);
}
bool Is_origin(std::string_view ligne) {
    return ligne.starts_with("G92");
}
bool Is_strike(std::string_view ligne) {
    return ligne == "G1 Z1" || ligne == "G1 Z-1";
}

bool Is_origin_set(std::string_view ligne) {
    return ligne.starts_with("$H");
}

bool Read_gcode_file(const std::string &path, std::vector<std::string> &lignes, uint64_t *hash) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    if (hash) {
        Content_hash read;
        read.Add(text);
        *hash = read.Value;
    }
    size_t start = 0;
    // Empty lines are kept, so an index in `lignes` follows the file's own lines when the vector
    // arrives empty. A last line without an ending is taken too: `end` is then the text's size,
    // where compare is still valid and finds no CR LF.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lignes.push_back(Without_realtime(std::string_view(text).substr(start, end - start)));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return true;
}

} // namespace tamvik
