// The user's locale as Qt reads it from the environment.
#pragma once

#include "platform/User_locale.h"

namespace tamvik {

class Qt_locale : public User_locale {
  public:
    std::string Decimal_separator() override;
};

} // namespace tamvik
