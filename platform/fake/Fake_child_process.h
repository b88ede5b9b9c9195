// A child process played on the fake clock: what it prints and when, how long it runs
// and how it ends, with a record of how it was started.
#pragma once

#include "platform/Child_process.h"
#include "platform/fake/Fakes.h"

#include <functional>

namespace tamvik {

struct Fake_child_process : Child_process {
    explicit Fake_child_process(Fake_clock &clock) : Clock_(clock) {}

    struct Output_piece {
        int At_ms; // after the start
        std::string Text;
    };

    Fake_clock &Clock_;
    // The script.
    bool Installed = true;           // false: Start answers Not_found
    std::vector<Output_piece> Output;
    int Runs_ms = 100;               // ends this long after the start; negative: hangs
    Exit_status Ends_with;
    std::function<void()> On_end;    // runs once when the child ends by itself

    // The record.
    std::string Program, Folder;
    std::vector<std::string> Arguments;
    int Starts = 0;
    bool Killed = false;

    Start_result Start(const std::string &program, const std::vector<std::string> &arguments,
                       const std::string &folder) override {
        Program = program;
        Arguments = arguments;
        Folder = folder;
        ++Starts;
        if (!Installed)
            return Start_result::Not_found;
        Started_ms_ = Clock_.Now;
        Running_ = true;
        Shown_ = 0;
        return Start_result::Started;
    }
    std::string Error() const override { return Installed ? "" : "No such program"; }
    std::string Read_output() override {
        std::string text;
        while (Shown_ < Output.size() && Output[Shown_].At_ms <= Elapsed_ms())
            text += Output[Shown_++].Text;
        return text;
    }
    bool Running() override {
        if (Running_ && Runs_ms >= 0 && Elapsed_ms() >= Runs_ms) {
            Running_ = false;
            if (On_end)
                On_end();
        }
        return Running_;
    }
    Exit_status Status() const override { return Killed ? Exit_status{true, 9} : Ends_with; }
    void Kill() override {
        Killed = Running_;
        Running_ = false;
    }

  private:
    int Elapsed_ms() const {
        return static_cast<int32_t>(static_cast<uint32_t>(Clock_.Now) -
                                    static_cast<uint32_t>(Started_ms_));
    }
    int32_t Started_ms_ = 0;
    bool Running_ = false;
    size_t Shown_ = 0;
};

} // namespace tamvik
