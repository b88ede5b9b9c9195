// tamvik-cli send: opens a piece (or a resume file) by the program's road and streams its
// G-code file to Grbl with the punch job, as "Punch" does, without a window. Ctrl-C
// cancels the way the Stop button does.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"
#include "cli/machine/Terminal_progress.h"
#include "common/Stop_signal.h"
#include "machine/Grbl_codes.h"
#include "machine/Punch_job.h"
#include "opening/Place_reprise.h"
#include "platform/qt/Qt_settings_store.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace tamvik::cli {

namespace {

// Looks at the signal's flag on a clock timer every Period_ms, and presses Stop once it is up.
class Interruption_watch {
  public:
    static constexpr int Period_ms = 50;
    Interruption_watch(Clock &clock, std::function<void()> stop)
        : Clock_(clock), Stop_(std::move(stop)) {
        Arme();
    }
    ~Interruption_watch() { Clock_.Stop_timer(Timer_); }
    Interruption_watch(const Interruption_watch &) = delete;
    Interruption_watch &operator=(const Interruption_watch &) = delete;

  private:
    void Arme() {
        Timer_ = Clock_.Start_timer(Period_ms, [this] {
            if (Stop_signal() != 0 && !std::exchange(Stopped_, true))
                Stop_();
            Arme();
        });
    }
    Clock &Clock_;
    std::function<void()> Stop_;
    Clock::Timer_id Timer_ = 0;
    bool Stopped_ = false;
};

struct Send_options {
    bool Simulate = false;
    std::string Device;
    std::string File;
};

const char *const Usage =
    "Usage: tamvik-cli send [--port N | --device PATH] [--simulate] FILE.mid | FILE.mid.rep\n";

// Why the job did not end well, for standard error; empty for a clean end.
std::string Raison(Fin_job fin, const Job_state &job, const Link_state &link,
                   const std::string &port, const std::string &resume) {
    const std::string resume_note =
        !resume.empty() ? "; finish the roll with: tamvik-cli send " + resume : "";
    switch (fin) {
    case Fin_job::Termine:
        if (job.Lignes_rejetees == 0)
            return {};
        return "Grbl rejected " + std::to_string(job.Lignes_rejetees) +
               (job.Lignes_rejetees == 1 ? " line" : " lines") + " of the file";
    case Fin_job::Refuse:
        return "nothing was sent";
    case Fin_job::Annule:
        return "Punch cancelled" + resume_note;
    case Fin_job::Alarme:
        return (link.Reponses.Alarmes > 0 ? Message_alarme(link.Reponses.Derniere_alarme)
                                          : std::string("Grbl was reset during the job")) +
               resume_note;
    case Fin_job::Lien_perdu:
        return std::string(Message_coupure) + " (" + port + ")" + resume_note;
    case Fin_job::Sans_origine:
        return "Grbl could not home the machine on " + port + ": its head position is unknown" +
               resume_note;
    case Fin_job::Sans_reponse:
        return "Grbl stopped answering on " + port + resume_note;
    }
    return {};
}

int Run(std::vector<std::string> args) {
    Cli_session session;
    Take_stored_port(session.Platform.Store, session.Opened.Record.AdressePort);
    Send_options options;
    std::string error;
    if (!Take_port_arguments(args, session.Opened.Record.AdressePort, options.Device, error)) {
        std::cerr << "tamvik-cli send: " << error << "\n" << Usage;
        return 2;
    }
    for (const std::string &a : args) {
        if (a == "--simulate")
            options.Simulate = true;
        else if (a.starts_with("--") || !options.File.empty())
            error = "unexpected argument " + a;
        else
            options.File = a;
    }
    if (!error.empty() || options.File.empty()) {
        std::cerr << "tamvik-cli send: " << (error.empty() ? "no file given" : error) << "\n"
                  << Usage;
        return 2;
    }
    if (!std::filesystem::is_regular_file(options.File)) {
        std::cerr << "tamvik-cli send: cannot read " << options.File << "\n";
        return 1;
    }

    Terminal_progress messages(session.Platform.Messages,
                               isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr);
    Machine_loop waits;
    Wait_loop &loop = waits.Loop;
    Machine_link machine(session.Opened.Record, waits.Clock, loop, messages,
                         session.Platform.Pointer);
    if (!options.Simulate &&
        Run_on_loop(loop, Open_machine(machine.Link, "send", session.Opened.Record.AdressePort,
                                       options.Device)) != Machine_opened::Grbl)
        return 1;
    if (!session.Prepare(options.File)) {
        std::cerr << "tamvik-cli send: " << options.File
                  << " could not be made into a G-code file\n";
        return 1;
    }

    Job_state job;
    std::string caption = "Punch";
    Stderr_dialogs dialogs;  // the fold question of a laser job is answered No
    Qt_settings_store rates; // the job learns the machine's rate and stores it, as the window does
    int holes_total = -1;
    Job_hooks hooks;
    hooks.Apres_ligne = [&] {
        if (holes_total < 0)
            holes_total = std::max(job.Trous_restants, 0);
        Progress_figures figures;
        figures.Percent =
            job.Lignes.empty() ? 100 : int(100LL * job.Ligne_suivante / int64_t(job.Lignes.size()));
        figures.Holes_done = std::min(job.Trous_envoyes, holes_total);
        figures.Holes_total = holes_total;
        figures.Elapsed = job.Elapsed_time == "Time" ? "00:00:00" : job.Elapsed_time;
        figures.Time_left = job.Temps_restant;
        messages.Show(Progress_text(figures));
    };
    Punch_job travail(job, machine.Link,
                      Job_sources{session.Opened.Piece, session.Opened.Generation,
                                  session.Opened.Record, session.Opened.Scale, caption},
                      Job_platform{waits.Clock, loop, messages, session.Platform.Progress, dialogs,
                                   rates, session.Platform.Locale},
                      std::move(hooks));
    if (options.Simulate)
        travail.mode_simu_Click();
    Interruption_watch watch(waits.Clock, [&travail] { travail.Stop_button_Click(); });
    Listen_for_stop_signals();
    const Fin_job fin = Run_on_loop(loop, travail.Punch_button_Click());
    messages.Clear();
    const std::string reason = Raison(fin, job, machine.State,
                                      Port_name(session.Opened.Record.AdressePort, options.Device),
                                      Reprise_existante(session.Opened.Piece.Fichier_midi));
    if (reason.empty())
        return 0;
    std::cerr << "tamvik-cli send: " << reason << "\n";
    return fin == Fin_job::Annule && Stop_signal() != 0 ? 128 + Stop_signal()
                                                        : 1; // as a shell reports a signal
}

} // namespace

int Run_send(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
