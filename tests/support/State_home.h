// XDG_STATE_HOME, where resume files go when a piece's folder takes none, set for one test
// and put back after it.
#pragma once

#include <cstdlib>
#include <string>

namespace tamvik::test {

class State_home {
  public:
    explicit State_home(const std::string &value) {
        if (const char *old = std::getenv("XDG_STATE_HOME"))
            Before_ = old, Had_ = true;
        ::setenv("XDG_STATE_HOME", value.c_str(), 1);
    }
    ~State_home() {
        if (Had_)
            ::setenv("XDG_STATE_HOME", Before_.c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    State_home(const State_home &) = delete;
    State_home &operator=(const State_home &) = delete;

  private:
    std::string Before_;
    bool Had_ = false;
};

} // namespace tamvik::test
