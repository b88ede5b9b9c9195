// One setting of the record: the text as typed or stored, which the dialog shows, the store
// keeps and the refusals quote, and what that text reads, worked out once when it is set.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace tamvik {

// The rule every numeric setting is checked by: its text, blanks around it aside, is a plain
// decimal number (a sign, digits and at most one "."), which `value` takes; "-0" is 0. False
// for any other text ("abc", "nan", "4,2", "1e3", more digits than a double holds). Called
// by the settings checks and the resume file's.
bool Setting_number(std::string_view text, double &value);

class Setting_value {
  public:
    Setting_value() : Setting_value(std::string()) {}
    Setting_value(const char *text) : Setting_value(std::string(text)) {}
    Setting_value(std::string text);
    Setting_value &operator=(std::string text);
    Setting_value &operator=(const char *text) { return *this = std::string(text); }

    // The text, wherever a text is taken: a message, a file, a comparison.
    const std::string &Text() const { return Text_; }
    operator const std::string &() const { return Text_; }
    operator std::string_view() const { return Text_; }
    // The leading decimal number of the text ("4,2" reads 4; a text without one reads 0).
    double Number() const { return Number_; }
    // The text is a plain decimal number (Setting_number).
    bool Is_number() const { return Is_number_; }

    friend bool operator==(const Setting_value &a, const Setting_value &b) {
        return a.Text_ == b.Text_;
    }
    template <class Other>
    requires std::is_convertible_v<const Other &, std::string_view>
    friend bool operator==(const Setting_value &a, const Other &b) {
        return a.Text_ == std::string_view(b);
    }

    friend std::string operator+(std::string a, const Setting_value &b) { return a += b.Text_; }
    friend std::string operator+(const Setting_value &a, std::string_view b) {
        return std::string(a.Text_) += b;
    }

  private:
    std::string Text_;
    double Number_ = 0;
    bool Is_number_ = false;
};

std::ostream &operator<<(std::ostream &out, const Setting_value &setting);

} // namespace tamvik
