// What fake-grbl answers: Grbl 1.1's replies to command lines and real-time characters,
// with the faults a test asks for (silence, an alarm).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tamvik::fake_grbl {

inline constexpr const char *Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

struct Responder_options {
    long Silent_after = -1; // lines answered before falling silent; -1 answers all
    long Alarm_after = -1;  // the line that raises ALARM:1; -1 never
};

class Grbl_responder {
  public:
    explicit Grbl_responder(Responder_options options);
    // Takes received bytes; returns what Grbl prints in reply (lines end in CR LF).
    // Lines end at CR or LF; "?", "!", "~" and Ctrl-X act wherever they appear.
    std::string Receive(std::string_view bytes);
    // Back to the state after power-up (the port was reopened: the board reset).
    void Reset();
    long Lines() const { return Lines_; }
    // True when the last line received was a homing command (its reply takes longer).
    bool Homing() const { return Homing_; }

  private:
    std::string Answer_line(const std::string &line);
    std::string Answer_dollar(const std::string &line);

    Responder_options Options_;
    std::string Line_;
    long Lines_ = 0;
    bool Alarm_ = false;
    bool Hold_ = false;
    bool Homing_ = false;
    std::map<int, std::string> Settings_;
};

} // namespace tamvik::fake_grbl
