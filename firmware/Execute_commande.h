// Runs an outside program as a child process and waits for its end from the event loop:
// its output handed on line by line as it comes, a hung child killed.
#pragma once

#include "common/Task.h"
#include "common/Waits.h"
#include "platform/Child_process.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

struct Child_command {
    std::string Program;
    std::vector<std::string> Arguments;
    std::string Folder; // working folder
};

struct Command_outcome {
    Start_result Launch = Start_result::Started;
    std::string Error_text;             // why it did not start
    bool Timeout_exceeded = false;      // killed after the time-out
    Exit_status Ending;                 // how it ended, when it started and was not killed
    std::deque<std::string> Last_lines; // its last non-blank output lines
    bool Succeeded() const {
        return Launch == Start_result::Started && !Timeout_exceeded && !Ending.Crashed &&
               Ending.Code == 0;
    }
};

// How many of the last output lines an outcome keeps for the user.
inline constexpr size_t Lines_kept = 3;

// How long a killed child is given to go before the wait gives up on it.
inline constexpr int Kill_wait_ms = 5000;

// Cuts output into lines at LF, CR LF or a lone CR, across reads.
class Output_lines {
  public:
    // Hands each line completed by `bytes` to `on_line`, without its line end.
    void Feed(std::string_view bytes, const std::function<void(std::string_view)> &on_line);
    // Hands on the unfinished last line, if any.
    void Finish(const std::function<void(std::string_view)> &on_line);

  private:
    std::string Partial_;
    bool After_cr_ = false;
};

// Starts the command and waits for its end, resumed by the child's notifications; each
// non-blank output line goes to `on_line` as it arrives. After timeout_ms the child is killed
// and its end awaited for at most Kill_wait_ms. Flashe_grbl.
Task<Command_outcome> Execute_commande(Child_process &process, Wait_loop &loop,
                                       Child_command command, int timeout_ms,
                                       std::function<void(std::string_view)> on_line);

} // namespace tamvik
