// The progress of a long run on a terminal: one line on standard error, kept below the
// messages and rewritten in place, left on the screen with a newline when the run ends.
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

// Passes the messages on to `out`. With a terminal, a message line goes out only once it
// is whole (an exchange line waits for its reply), the progress line wiped before it and
// drawn again after it, so the progress stays in view while the machine works. Without a
// terminal (nullptr: standard error is a pipe or a file, or --quiet) it shows nothing and
// passes the messages on as they come.
class Terminal_progress : public Message_sink {
  public:
    Terminal_progress(Message_sink &out, std::ostream *terminal) : Out_(out), Terminal_(terminal) {}
    void Append(std::string_view text) override;
    // Draws the progress line (tamvik-cli send, after every line sent).
    void Show(const std::string &line);
    // At the end of the run: what is left of a message line, then the last progress line
    // ended by a newline.
    void Finish();

  private:
    void Wipe();
    void Draw();
    Message_sink &Out_;
    std::ostream *Terminal_;
    bool Shown_ = false;  // the progress line is on the screen
    std::string Last_;    // the progress line last given
    std::string Partial_; // the start of a message line, held until its end
};

} // namespace tamvik::cli
