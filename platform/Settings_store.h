// Per-user settings store: string values addressed by section and key.
// The program's Qt implementation keeps them in the user's Tamvik settings file.
#pragma once

#include <optional>
#include <string>

namespace tamvik {

class Settings_store {
  public:
    virtual ~Settings_store() = default;
    // The stored value, `fallback` when the key is absent or the whole store cannot be
    // read (so that it starts as a first run does), nothing when that one value cannot be
    // read (the caller then keeps its current value).
    virtual std::optional<std::string> Read(const std::string &section, const std::string &key,
                                            const std::string &fallback) = 0;
    // Stores a value; failures are not reported (nothing to do about them at shutdown).
    virtual void Write(const std::string &section, const std::string &key,
                       const std::string &value) = 0;
    // Makes the written values durable; false when they could not be (a full disk, a
    // read-only or damaged settings file).
    virtual bool Flush() = 0;
    // Empty when the store was read without trouble, else what the user should know
    // (for instance a damaged settings file, which is then left as it is).
    virtual std::string Problem() { return {}; }
};

// What Problem says of a settings file that cannot be read, in every store.
inline std::string Unreadable_settings_problem(const std::string &file) {
    return "Settings file " + file +
           " cannot be read: default settings are used and will not be saved";
}

} // namespace tamvik
