// tamvik-cli send: opens a piece (or a resume file) by the program's road and streams its
// G-code file to Grbl with the punch job, as "Punch" does, without a window. Ctrl-C
// cancels the way the Stop button does.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"
#include "cli/machine/Terminal_progress.h"
#include "common/Atomic_file.h"
#include "common/Stop_signal.h"
#include "machine/Grbl_codes.h"
#include "machine/Punch_job.h"
#include "midi/Midi_conversion.h"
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

// A piece read from standard input is kept in the cache folder: its resume file goes next to
// it, to finish the roll from.
std::string Keep_standard_input(std::string &error) {
    std::vector<uint8_t> bytes;
    if (!Read_standard_input(bytes, Taille_max_midi, error))
        return {};
    const std::string folder = Cache_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + Standard_input_piece + ".mid";
    error = Write_file_atomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    return error.empty() ? path : std::string();
}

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

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("send", args, line))
        return *end;
    Cli_session session("send");
    Take_stored_port(session.Platform.Store, session.Opened.Record.AdressePort);
    std::string device;
    if (const std::string error =
            Take_port_options(line, session.Opened.Record.AdressePort, device);
        !error.empty())
        return Usage_error(*Command_named("send"), error);
    const bool simulate = line.Has("--simulate");
    const bool quiet = line.Has("--quiet");
    std::string file = line.Words.front();
    if (file == Standard_stream_name) {
        std::string error;
        file = Keep_standard_input(error);
        if (file.empty()) {
            std::cerr << "tamvik-cli send: -: " << error << "\n";
            return Exit_failure;
        }
    } else if (!std::filesystem::is_regular_file(file)) {
        std::cerr << "tamvik-cli send: cannot read " << file << "\n";
        return Exit_failure;
    }
    // The file sent is a working file: the user's copies stay as they were.
    session.Dossier_gcode = Cache_folder() + "/";
    session.Platform.Messages.Stream = Report_to(quiet, false);
    session.Platform.Messages.Release();

    Terminal_progress messages(session.Platform.Messages,
                               !quiet && isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr);
    Machine_loop waits;
    Wait_loop &loop = waits.Loop;
    Machine_link machine(session.Opened.Record, waits.Clock, loop, messages,
                         session.Platform.Pointer);
    if (!simulate &&
        Run_on_loop(loop, Open_machine(machine.Link, "send", session.Opened.Record.AdressePort,
                                       device)) != Machine_opened::Grbl)
        return Exit_failure;
    // A G-code file (the folding file) is streamed as it is written; a piece is opened first.
    const bool gcode = file.ends_with(".gcode") || file.ends_with(".nc");
    if (!gcode && !session.Prepare(file))
        return Exit_failure;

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
    if (simulate)
        travail.mode_simu_Click();
    Interruption_watch watch(waits.Clock, [&travail] { travail.Stop_button_Click(); });
    Listen_for_stop_signals();
    const Fin_job fin =
        Run_on_loop(loop, gcode ? travail.Send_gcode_file(std::filesystem::absolute(file).string())
                                : travail.Punch_button_Click());
    messages.Finish();
    const std::string reason =
        Raison(fin, job, machine.State, Port_name(session.Opened.Record.AdressePort, device),
               Reprise_existante(session.Opened.Piece.Fichier_midi));
    if (reason.empty())
        return Exit_success;
    std::cerr << "tamvik-cli send: " << reason << "\n";
    return fin == Fin_job::Annule && Stop_signal() != 0
               ? 128 + Stop_signal() // as a shell reports a signal
               : Exit_failure;
}

} // namespace

int Run_send(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
