// The board's "$" settings as Grbl 1.1 keeps them in EEPROM: defaults, the "$$" listing,
// and the checks Grbl makes when one is stored.
#pragma once

#include <map>
#include <string>

namespace tamvik::fake_grbl {

class Grbl_settings {
  public:
    // Grbl 1.1's defaults, except homing ($22) on: the machine has its switches.
    Grbl_settings();
    // The "$$" reply without its "ok": one "$N=value" line per setting, CR LF each.
    std::string Listing() const;
    // Stores "$number=value" as Grbl does; returns 0 or the error number.
    int Store(int number, double value);
    double Value(int number) const { return Values_.at(number); }
    bool Homing_enabled() const { return Values_.at(22) != 0; }
    bool Soft_limits() const { return Values_.at(20) != 0; }
    bool Laser_mode() const { return Values_.at(32) != 0; }
    bool Report_machine_position() const { return (static_cast<int>(Values_.at(10)) & 1) != 0; }
    bool Report_buffers() const { return (static_cast<int>(Values_.at(10)) & 2) != 0; }
    bool Report_inches() const { return Values_.at(13) != 0; }
    // Soft limits: a machine Y beyond the Y travel ($131) either way from the origin
    // (power-up or homing). The fake checks Y only: it stands for a roll's length.
    bool Outside_travel(const double machine[3]) const;

  private:
    std::map<int, double> Values_;
};

} // namespace tamvik::fake_grbl
