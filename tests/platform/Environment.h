// Sets environment variables for one test and restores them afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tamvik::test {

class Environment {
  public:
    Environment() = default;
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
    ~Environment() {
        for (const auto &[name, value] : Saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    // Sets (or, given nothing, unsets) a variable.
    void Set(const std::string &name, const std::optional<std::string> &value) {
        if (!Saved_.count(name)) {
            const char *old = std::getenv(name.c_str());
            Saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> Saved_;
};

} // namespace tamvik::test
