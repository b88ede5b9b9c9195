/*
 * Splits the stream at '\n' and drops one '\r' before it, so "a\r\n" yields "a".
 */
#include "common/Text_lines.h"

namespace tamvik {

bool Read_text_line(std::istream &in, std::string &line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace tamvik
