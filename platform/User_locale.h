// The user's number conventions, for numbers shown to the user and the resume file.
#pragma once

#include <string>

namespace tamvik {

class User_locale {
  public:
    virtual ~User_locale() = default;
    // The decimal separator of the user's locale ("." or "," mostly).
    virtual std::string Decimal_separator() = 0;
};

} // namespace tamvik
