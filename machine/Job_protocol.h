// The punch job's conversation with Grbl: a line sent and its reply awaited (echoed without
// its own reply lines), the reset and its banner, the settings ($$), the hold at a pause and
// its resume, the hold's completion, and Grbl's status asked while the job runs. The job
// decides what each outcome means.
#pragma once

#include "common/Waits.h"
#include "machine/Serial_link.h"
#include "platform/Clock.h"
#include "platform/Message_sink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tamvik {

// How long a Stop waits for the machine to come to a hold before its reset.
inline constexpr int Hold_timeout_ms = 5000;

// The value of Grbl setting $n in the reply to "$$"; nothing when it is not listed.
std::optional<double> Grbl_setting(const std::string &reply, int n);

class Job_protocol {
  public:
    Job_protocol(Serial_link &link, Message_sink &messages);
    ~Job_protocol();
    Job_protocol(const Job_protocol &) = delete;
    Job_protocol &operator=(const Job_protocol &) = delete;

    // A job starts: no resume is owed.
    void Start();
    // Writes a line of the file; returns the line's number.
    int64_t Send_line(const std::string &ligne);
    // Waits for Grbl's reply to line `numero`, echoing its reply lines as "  < ...".
    Task<Reply_end> Wait_for_line(int64_t numero);
    // Ctrl-X, then the wait for Grbl's banner: the controller forgets every line it held.
    Task<Reply_end> Send_soft_reset();
    // Sends "$$" and gathers its reply in `reglages`.
    Task<Reply_end> Read_settings(std::string &reglages);
    // The pause's hold: "!" as a line (its CR makes an empty line that Grbl answers), its
    // reply, then the hold's completion.
    Task<void> Hold();
    // The cycle start that ends a pause ("~"); its reply is awaited by Await_resume.
    void Resume();
    Task<void> Await_resume();
    // Waits for the reports until the hold is complete (or Grbl is idle or in alarm);
    // false after Hold_timeout_ms.
    Task<bool> Wait_for_hold();
    // The link asks Grbl's status for as long as the job runs, whatever the detection said.
    void Start_polling();
    void Stop_polling();

  private:
    Serial_link &Link_;
    Message_sink &Messages_;
    bool Polling_ = false;
    int64_t Resume_line_ = 0; // the cycle start's line, its reply not yet awaited
};

} // namespace tamvik
