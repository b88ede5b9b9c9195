// Opens an address in the user's default browser.
#pragma once

#include "platform/Browser.h"

namespace tamvik {

class Qt_browser : public Browser {
  public:
    bool Open_url(const std::string &url) override;
};

} // namespace tamvik
