// A child process played on the fake clock: what it prints and when, how long it runs
// and how it ends, each raised from a clock timer, with a record of how it was started.
#pragma once

#include "platform/Child_process.h"
#include "platform/fake/Fakes.h"

#include <functional>

namespace tamvik {

struct Fake_child_process : Child_process {
    explicit Fake_child_process(Fake_clock &clock) : Clock_(clock) {}
    ~Fake_child_process() override { Stop_timers(); }
    Fake_child_process(const Fake_child_process &) = delete;
    Fake_child_process &operator=(const Fake_child_process &) = delete;

    struct Output_piece {
        int At_ms; // after the start
        std::string Text;
    };

    Fake_clock &Clock_;
    // The script.
    bool Installed = true; // false: Start answers Not_found
    std::vector<Output_piece> Output;
    int Runs_ms = 100;          // ends this long after the start; negative: hangs
    int Dies_after_kill_ms = 0; // how long a kill takes; negative: the kill is ignored
    Exit_status Ends_with;
    std::function<void()> On_end; // runs once when the child ends by itself

    // The record.
    std::string Program, Folder;
    std::vector<std::string> Arguments;
    int Starts = 0;
    int32_t Started_at = 0; // the clock's Now at the last start
    int Kills = 0;
    bool Killed = false; // it ended by a kill

    Start_result Start(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &folder) override {
        Program = program;
        Arguments = arguments;
        Folder = folder;
        ++Starts;
        if (!Installed)
            return Start_result::Not_found;
        Stop_timers();
        Started_at = Clock_.Now;
        Running_ = true;
        Killed = false;
        Unread_.clear();
        for (const Output_piece &piece : Output)
            Timers_.push_back(Clock_.Start_timer(piece.At_ms, [this, text = piece.Text] {
                Unread_ += text;
                if (On_output)
                    On_output();
            }));
        if (Runs_ms >= 0)
            Timers_.push_back(Clock_.Start_timer(Runs_ms, [this] { End(false); }));
        return Start_result::Started;
    }
    std::string Error() const override { return Installed ? "" : "No such program"; }
    std::string Read_output() override {
        std::string text;
        text.swap(Unread_);
        return text;
    }
    bool Running() override { return Running_; }
    Exit_status Status() const override { return Killed ? Exit_status{true, 9} : Ends_with; }
    // Prints nothing more; ends Dies_after_kill_ms later, from a timer.
    void Kill() override {
        ++Kills;
        if (!Running_)
            return;
        Stop_timers();
        if (Dies_after_kill_ms >= 0)
            Timers_.push_back(Clock_.Start_timer(Dies_after_kill_ms, [this] { End(true); }));
    }

  private:
    void End(bool killed) {
        if (!Running_)
            return;
        Stop_timers();
        Running_ = false;
        Killed = killed;
        if (!killed && On_end)
            On_end();
        if (On_finished)
            On_finished();
    }
    void Stop_timers() {
        for (Clock::Timer_id id : Timers_)
            Clock_.Stop_timer(id);
        Timers_.clear();
    }
    bool Running_ = false;
    std::string Unread_;
    std::vector<Clock::Timer_id> Timers_;
};

} // namespace tamvik
