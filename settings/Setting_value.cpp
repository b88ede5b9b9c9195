/*
 * Keeps a setting's text together with two readings of it, the leading number and whether the
 * whole text is a plain number, both worked out at each assignment so that they cannot drift from
 * the text.
 */
#include "settings/Setting_value.h"

#include "common/Numbers.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace tamvik {

bool Setting_number(std::string_view text, double &value) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    std::string_view number = text;
    // std::from_chars takes no leading "+", so the sign is cut off here and a minus is put back at
    // the end.
    if (number.front() == '+' || number.front() == '-')
        number.remove_prefix(1);
    const auto digits =
        std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(number.begin(), number.end(), '.');
    // "4,2" has 2 digits and no point in 3 characters, so it is refused; a lone sign or point has
    // no digit.
    if (digits == 0 || points > 1 || static_cast<size_t>(digits + points) != number.size())
        return false;
    double read = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    if (ec != std::errc() || end != number.data() + number.size())
        return false;
    value = text.front() == '-' ? -read : read;
    if (value == 0)
        value = 0; // "-0" is 0
    return true;
}

Setting_value::Setting_value(std::string text) {
    *this = std::move(text);
}

Setting_value &Setting_value::operator=(std::string text) {
    Text_ = std::move(text);
    Number_ = Leading_number(Text_);
    double exact = 0;
    Is_number_ = Setting_number(Text_, exact);
    return *this;
}

std::ostream &operator<<(std::ostream &out, const Setting_value &setting) {
    return out << setting.Text();
}

} // namespace tamvik
