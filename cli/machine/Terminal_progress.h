// The progress of a long run on a terminal: one line on standard error, rewritten in
// place, while the messages scroll past on standard output above it.
#pragma once

#include "platform/Message_sink.h"

#include <ostream>
#include <string>

namespace tamvik::cli {

struct Progress_figures {
    int Percent = 0;
    int Holes_done = 0;
    int Holes_total = 0;
    std::string Elapsed;   // "hh:mm:ss"
    std::string Time_left; // "Time left hh:mm:ss", or empty before it is known
};

// The progress line: "42%  holes 120/300  elapsed 00:01:23  Time left 00:02:00".
std::string Progress_text(const Progress_figures &figures);

// Passes the messages on to `out`, first wiping the progress line off the terminal so that
// they do not run into it; Show draws it again. Without a terminal (nullptr) it shows nothing.
class Terminal_progress : public Message_sink {
  public:
    Terminal_progress(Message_sink &out, std::ostream *terminal) : Out_(out), Terminal_(terminal) {}
    void Append(std::string_view text) override;
    // Draws the progress line (tamvik-cli send, after every line sent).
    void Show(const std::string &line);
    // Wipes it off for good (at the end of the run).
    void Clear();

  private:
    Message_sink &Out_;
    std::ostream *Terminal_;
    bool Shown_ = false;
    bool Line_open_ = false; // a message line was begun and not yet ended
    std::string Last_;
};

} // namespace tamvik::cli
