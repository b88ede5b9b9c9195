// The settings store as an INI file per user: ~/.config/Tamvik/Tamvik.ini.
#pragma once

#include "platform/Settings_store.h"

#include <QSettings>
#include <memory>

namespace tamvik {

class Qt_settings_store : public Settings_store {
  public:
    Qt_settings_store();
    // Empty only when the stored value cannot be turned into text; an absent key gives the
    // fallback.
    std::optional<std::string> Read(const std::string &section, const std::string &key,
                                    const std::string &fallback) override;
    void Write(const std::string &section, const std::string &key,
               const std::string &value) override;
    // False when the values may not have reached the disk.
    bool Flush() override;
    std::string Problem() override;

  private:
    std::unique_ptr<QSettings> Settings_;
    // Set only in the constructor, so a file repaired during the run stays unused until the next
    // store is made.
    bool Damaged_ = false;
};

} // namespace tamvik
