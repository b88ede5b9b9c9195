// The decimal separator of the user's locale as QLocale::system() gives it on Unix: the
// locale named by LC_ALL, else LC_NUMERIC, else LANG (each only when not empty), asked of
// the C library; "." for C, POSIX, an unset environment or a locale it does not know.
// Known divergence: Qt knows every locale from its own data, so for a locale the system
// has not generated (de_DE.UTF-8 on a machine that lists only C.UTF-8 and POSIX) Qt says
// "," where this says ".".
#pragma once

#include "platform/User_locale.h"

#include <string>

namespace tamvik {

// Asked once, at the first call, as Qt reads the system locale once a process.
class Posix_locale : public User_locale {
  public:
    std::string Decimal_separator() override;

  private:
    std::string Separator_;
};

} // namespace tamvik
