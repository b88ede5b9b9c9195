// Opens a web address in the user's browser.
#pragma once

#include <string>

namespace tamvik {

class Browser {
  public:
    virtual ~Browser() = default;
    // False when no browser could be started.
    virtual bool Open_url(const std::string &url) = 0;
};

} // namespace tamvik
