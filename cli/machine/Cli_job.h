// The punch job of tamvik-cli send and frame: the progress line after every line, Ctrl-C and
// SIGTERM pressing Stop, and the job's end told as an exit code with its reason.
#pragma once

#include "cli/Cli_platform.h"
#include "cli/machine/Machine_run.h"
#include "machine/Punch_job.h"
#include "platform/qt/Qt_settings_store.h"

#include <string>

namespace tamvik::cli {

class Cli_job {
  public:
    // The job over the run's piece, settings and link.
    explicit Cli_job(Machine_run &run);
    Cli_job(const Cli_job &) = delete;
    Cli_job &operator=(const Cli_job &) = delete;

    // Runs `procedure` of the job (its Punch click, a file streamed) to its end, Stop pressed
    // by Ctrl-C or SIGTERM. The exit code: 0 for a clean end, 128 + the signal when one
    // stopped it, else 1 with the reason on standard error, naming the piece's resume file as
    // the one to finish the roll from when `resumable` and the job left one.
    int Run(Task<Job_outcome> procedure, bool resumable);
    Punch_job &Job() { return Job_; }

  private:
    Job_hooks Hooks();
    Machine_run &Run_;
    Job_state State_;
    std::string Caption_ = "Punch";
    Stderr_dialogs Dialogs_;  // the fold question of a laser job is answered No
    Qt_settings_store Rates_; // the job learns the machine's rate and stores it, as the window does
    int Holes_total_ = -1;
    Punch_job Job_;
};

} // namespace tamvik::cli
