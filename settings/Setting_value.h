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
    const std::string &Texte() const { return Texte_; }
    operator const std::string &() const { return Texte_; }
    operator std::string_view() const { return Texte_; }
    // The leading decimal number of the text ("4,2" reads 4; a text without one reads 0).
    double Number_text() const { return Nombre_; }
    // The text is a plain decimal number (Setting_number).
    bool Est_nombre() const { return Est_nombre_; }

    friend bool operator==(const Setting_value &a, const Setting_value &b) {
        return a.Texte_ == b.Texte_;
    }
    template <class Text>
    requires std::is_convertible_v<const Text &, std::string_view>
    friend bool operator==(const Setting_value &a, const Text &b) {
        return a.Texte_ == std::string_view(b);
    }

    friend std::string operator+(std::string a, const Setting_value &b) { return a += b.Texte_; }
    friend std::string operator+(const Setting_value &a, std::string_view b) {
        return std::string(a.Texte_) += b;
    }

  private:
    std::string Texte_;
    double Nombre_ = 0;
    bool Est_nombre_ = false;
};

std::ostream &operator<<(std::ostream &out, const Setting_value &setting);

} // namespace tamvik
