/*
 * Runs one punch job and turns its outcome into a message and an exit code. The job writes its
 * progress into a shared state, which the hook reads after each line to redraw the progress line
 * and which is read again at the end to explain a failure. An empty reason is what marks a clean
 * end, so each outcome that must fail needs a text.
 */
#include "cli/machine/Cli_job.h"

#include "cli/machine/Interruption_watch.h"
#include "cli/machine/Port_arguments.h"
#include "common/Translation.h"
#include "machine/Grbl_codes.h"
#include "opening/Place_resume.h"

#include <algorithm>
#include <iostream>

namespace tamvik::cli {

namespace {

// The reason with the command that finishes the roll from `resume`, when the job left one.
std::string With_resume(const std::string &reason, const std::string &resume) {
    if (resume.empty())
        return reason;
    // TRANSLATORS: %1 is why the job stopped, %2 the resume file to send
    return Fill(Tr("%1; finish the roll with: tamvik-cli send %2"), reason, resume);
}

// Why the job did not end well, for standard error; empty for a clean end.
std::string Raison(Job_outcome fin, const Job_state &job, const Link_state &link,
                   const std::string &port, const std::string &resume) {
    switch (fin) {
    case Job_outcome::Finished:
        // A job that ran to its last line still fails when Grbl rejected some of them.
        if (job.Lines_rejected == 0)
            return {};
        return Fill(Trn("Grbl rejected %1 line of the file", "Grbl rejected %1 lines of the file",
                        static_cast<unsigned long>(job.Lines_rejected)),
                    std::to_string(job.Lines_rejected));
    case Job_outcome::Refuse:
        return Tr("nothing was sent");
    case Job_outcome::Cancelled:
        return With_resume(Tr("Punch cancelled"), resume);
    case Job_outcome::Alarm:
        // With no alarm counted there is no code to explain, so the stop is told as a reset.
        return With_resume(link.Reponses.Alarms > 0
                               ? Message_alarm(link.Reponses.Last_alarm)
                               : std::string(Tr("Grbl was reset during the job")),
                           resume);
    case Job_outcome::Link_lost:
        return With_resume(Port_lost_reason(port), resume);
    case Job_outcome::Without_origin:
        return With_resume(
            // TRANSLATORS: %1 is the port: "port 3" or a device path
            Fill(Tr("Grbl could not home the machine on %1: its head position is unknown"), port),
            resume);
    case Job_outcome::Without_reply:
        return With_resume(Grbl_silent_reason(port), resume);
    }
    return {};
}

} // namespace

// Job_ takes references into the other members and is declared after them, so they are built
// before it and outlive it; keep that order.
Cli_job::Cli_job(Machine_run &run)
    : Run_(run), Job_(State_, run.Machine.Link,
                      Job_sources{run.Session.Opened.Piece, run.Session.Opened.Generation,
                                  run.Session.Opened.Record, run.Session.Opened.Scale, Caption_},
                      Job_platform{run.Waits.Clock, run.Waits.Loop, run.Messages,
                                   run.Session.Platform.Progress, Dialogs_, Rates_,
                                   run.Session.Platform.Locale},
                      Hooks()) {}

Job_hooks Cli_job::Hooks() {
    Job_hooks hooks;
    hooks.Apres_ligne = [this] { // the progress line after every line sent
        // The total is taken once, at the first call, because the remaining count changes as the
        // job goes; -1 means not taken yet.
        const Job_state &job = State_;
        if (Holes_total_ < 0)
            Holes_total_ = std::max(job.Trous_restants, 0);
        Progress_figures figures;
        // Whole percent rounded down, 199 of 200 lines giving 99; the 64-bit product cannot
        // overflow on a long file, and an empty one counts as done.
        figures.Percent =
            job.Lines.empty() ? 100 : int(100LL * job.Ligne_suivante / int64_t(job.Lines.size()));
        figures.Holes_done = std::min(job.Trous_envoyes, Holes_total_);
        figures.Holes_total = Holes_total_;
        figures.Elapsed = job.Elapsed_time == "Time" ? "00:00:00" : job.Elapsed_time;
        figures.Time_left = job.Time_left;
        Run_.Messages.Show(Progress_text(figures));
    };
    return hooks;
}

int Cli_job::Run(Task<Job_outcome> procedure, bool resumable) {
    // Must exist before the job starts and lives until the return, so a signal presses Stop rather
    // than ending the program in mid-roll.
    Interruption_watch watch(Run_.Waits.Clock, [this] { Job_.Stop_button_Click(); });
    const Job_outcome fin = Run_.Run(std::move(procedure));
    Run_.Messages.Finish();
    // Looked up only after the job has ended, when a resume file it left can be found.
    const std::string resume =
        resumable ? Existing_resume(Run_.Session.Opened.Piece.Fichier_midi) : std::string();
    const std::string reason = Raison(fin, State_, Run_.Machine.State, Run_.Port(), resume);
    if (reason.empty())
        return Exit_success;
    std::cerr << "tamvik-cli " << Run_.Command << ": " << reason << "\n";
    // A signal sets the exit code only if the job was cancelled: one that arrives as an alarm
    // stops the roll still gives 1.
    return fin == Job_outcome::Cancelled && Stop_signal() != 0 ? Signal_exit_code() : Exit_failure;
}

} // namespace tamvik::cli
