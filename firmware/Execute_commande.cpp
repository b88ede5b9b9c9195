/*
 * Runs a child process to its end inside a coroutine and gathers what it printed. Each output
 * notification pushes raw bytes through one line splitter into a filter that forwards non-blank
 * lines and keeps the newest few. The finish notification only wakes the loop, which then tests
 * whether the child still runs.
 */
#include "firmware/Execute_commande.h"

namespace tamvik {

void Output_lines::Feed(std::string_view bytes,
                        const std::function<void(std::string_view)> &on_line) {
    for (char c : bytes) {
        // The flag outlives the call, so a CR LF split between two reads still ends one line:
        // "ab\r" hands on "ab", then "\ncd" drops the LF and keeps "cd".
        if (c == '\n' && After_cr_) {
            After_cr_ = false; // the LF of a CR LF
            continue;
        }
        After_cr_ = c == '\r';
        if (c == '\n' || c == '\r') {
            on_line(Partial_);
            Partial_.clear();
        } else {
            Partial_ += c;
        }
    }
}

void Output_lines::Finish(const std::function<void(std::string_view)> &on_line) {
    if (!Partial_.empty())
        on_line(Partial_);
    Partial_.clear();
    After_cr_ = false;
}

namespace {

// The child's notifications wired to a waiting Execute_commande, and unwired when it
// returns or is dropped, so that none reaches a procedure that is gone.
struct Notifications_guard {
    Notifications_guard(Child_process &child, std::function<void()> output,
                        std::function<void()> finished)
        : Child(child) {
        Child.On_output = std::move(output);
        Child.On_finished = std::move(finished);
    }
    ~Notifications_guard() {
        Child.On_output = nullptr;
        Child.On_finished = nullptr;
    }
    Notifications_guard(const Notifications_guard &) = delete;
    Notifications_guard &operator=(const Notifications_guard &) = delete;
    Child_process &Child;
};

} // namespace

Task<Command_outcome> Execute_commande(Child_process &process, Wait_loop &loop,
                                       Child_command command, int timeout_ms,
                                       std::function<void(std::string_view)> on_line) {
    Command_outcome issue;
    Output_lines lines;
    const auto shown = [&](std::string_view line) {
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            return;
        on_line(line);
        issue.Last_lines.emplace_back(line);
        if (issue.Last_lines.size() > Lines_kept)
            issue.Last_lines.pop_front();
    };
    // Declared after the objects its callbacks capture, so it is destroyed first and unwires them
    // while those still exist.
    const Notifications_guard guard(
        process, [&] { lines.Feed(process.Read_output(), shown); }, [&] { loop.Notify(); });
    issue.Launch = process.Start(command.Program, command.Arguments, command.Folder);
    if (issue.Launch != Start_result::Started) {
        issue.Error_text = process.Error();
        co_return issue;
    }
    const auto ended = [&] { return !process.Running(); };
    const bool fini =
        co_await loop.Until(ended, timeout_ms); // awaited apart: GCC 12 fails it in a condition
    if (!fini) {
        process.Kill();
        issue.Timeout_exceeded = true;
        // The result is ignored: the outcome is already a time-out, even if the child outlasts
        // this wait.
        co_await loop.Until(ended, Kill_wait_ms);
    }
    // Takes the bytes no notification has read yet; Finish must come after, or a last line without
    // a line end would be cut short.
    lines.Feed(process.Read_output(), shown);
    lines.Finish(shown);
    issue.Ending = process.Status();
    co_return issue;
}

} // namespace tamvik
