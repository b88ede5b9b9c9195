// The punch job: streams the G-code file of the open piece to Grbl one line per reply
// (laser or punch, whole piece, between marks or from a resume file), pauses, resumes and
// cancels, and runs the rolls of a batch one after the other. It talks to Grbl through
// Job_protocol and keeps its accounts (painting, resume file, time, learned rate) in
// Job_bookkeeping.
#pragma once

#include "common/Translation.h"
#include "layout/Generation.h"
#include "layout/Piece_state.h"
#include "machine/Job_bookkeeping.h"
#include "machine/Job_protocol.h"
#include "machine/Job_state.h"
#include "machine/Serial_link.h"
#include "platform/Dialogs.h"
#include "platform/Progress_gauge.h"
#include "platform/Settings_store.h"
#include "platform/User_locale.h"
#include "scales/Scales.h"

#include <functional>
#include <optional>
#include <string>

namespace tamvik {

inline constexpr const char *Message_folds_not_defined = Tr_noop("Folds length not defined");
// Why the job stopped after its homing line `ligne` was refused or did not end, and how to go on.
std::string Message_without_origin(const std::string &ligne);

// Why a laser file is not sent to a Grbl whose laser mode is off.
inline constexpr const char *Message_mode_laser =
    Tr_noop("Grbl's laser mode is off ($32=0): the beam would stay on while the head travels "
            "between holes. Set it on by sending $32=1 from the console, then Punch again. "
            "Nothing was sent");

// The Punch button's captions, which also say what a click on it starts: the state keeps
// them in English and the window translates them where it shows them.
// TRANSLATORS: the button that starts the punch job
inline constexpr const char *Caption_punch = Tr_noop("Punch");
// TRANSLATORS: the Punch button's caption while it starts the live fold marks
inline constexpr const char *Caption_folds = Tr_noop("Fold");

// The services the job stands on besides the link.
struct Job_platform {
    Clock &Clock_;
    Wait_loop &Loop;
    Message_sink &Messages;
    Progress_gauge &Gauge;
    Dialogs &Boxes;
    Settings_store &Store; // the learned rate is stored at once
    User_locale &Locale;   // the resume file
};

// What the job asks of the window; an empty hook does nothing (tamvik-cli has no view).
struct Job_hooks {
    std::function<void()> Open_midi_Click;           // opens the next roll (Fichier_suivant set)
    std::function<void()> View_start;                // strip state reset, scroll glide from 0
    Paint_hole Paint_done_hole;                      // a hole done
    std::function<Task<Job_outcome>()> Plis_direct;  // the live fold marks (caption "Fold")
    std::function<Task<Job_outcome>()> Plis_arriere; // backward fold cutting after a laser job
    std::function<void()> Apres_ligne;               // after each line: show the progress
};

// What the job reads and writes that others own.
struct Job_sources {
    Piece_state &Piece;           // marks, resume point, batch
    Generation_state &Generation; // the file, its statistics, the cutting order, Punch enabled
    Reglages &Record;             // machine, speeds, learned rates
    const Scale_record &Scale;    // Standard_KW
    std::string &Punch_button_caption;
};

class Punch_job {
  public:
    Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
              Job_hooks hooks);
    ~Punch_job();
    Punch_job(const Punch_job &) = delete;
    Punch_job &operator=(const Punch_job &) = delete;

    // The Punch button: the job with the caption "Punch", then the live fold marks when the
    // caption is "Fold". Refused while a job or the fold marks run (nor does the playback
    // then start). The window spawns it; tamvik-cli.
    Task<Job_outcome> Punch_button_Click();
    // One roll; returns when it is over. It works on its own copy of the file's lines, the
    // cutting order, the parameters, the settings and the piece taken here, whatever the
    // window changes meanwhile.
    Task<Job_outcome> Envoi_fichier();
    // Streams a G-code file as it is written (the folding file), with the job's reset, checks,
    // replies, pause, Stop and end; no roll, so nothing is painted and no resume file kept.
    // The folding dialog, tamvik-cli send FILE.gcode.
    Task<Job_outcome> Send_gcode_file(std::string path);
    // The Pause button: holds at the next hole start, or resumes (cycle start). Waits for
    // nothing: the job's procedure awaits the replies.
    void Pause_button_Click();
    // The Stop button: "Punch cancelled" at once, no line after the one in flight; a
    // procedure spawned here holds the machine, resets it once the hold is complete and
    // switches the tool off. The fold marks stop too. Waits for nothing itself. The
    // window, tamvik-cli's Ctrl-C.
    void Stop_button_Click();
    // The "Simulate" menu: toggles simulation mode and its indicator colour.
    void Simulation_mode_Click();
    // True while a Punch click's job or fold marks run.
    bool Occupe() const { return Occupe_; }
    // True while a Stop holds, resets and switches the machine off.
    bool Stop_in_progress() const { return Stop_in_progress_; }
    // True between two rolls of a batch: the cardboard advances, the next roll opens.
    bool Between_rolls() const { return Between_rolls_; }

    Job_state &State() { return J_; }

  private:
    void Take_snapshot();
    // The rolls of the click: each one sent in turn, the cardboard advanced between them.
    Task<Job_outcome> Click();
    Task<Job_outcome> Send_lines();
    // One line to the machine and its reply; true when the job was stopped by it.
    Task<bool> Real_line(size_t i);
    Task<void> Line_simulated(size_t i);
    Task<bool> Fin_de_ligne(size_t i);
    Task<void> Hold_pause();
    // Asks Grbl's settings ($$) and its status; false when the job must stop (a laser file
    // on a Grbl whose laser mode is off, or no answer).
    Task<bool> Check_grbl();
    // The port went away: said once, and the job stops.
    void Link_lost();
    // The flags of a stop: streaming ends, the buttons go idle, "Punch cancelled".
    void Ask_stop(bool by_user);
    // The Stop of the machine: feed hold, its completion, soft reset, tool off.
    Task<void> Stop_machine();
    // M5 behind the moves still queued, on a real machine.
    Task<void> Tool_cut();
    void Force_stop(Job_outcome fin, const std::string &message);
    // Every line answered: waits for Grbl to report itself idle; false when the job was
    // stopped meanwhile (alarm, silence, a lost link), already said.
    Task<bool> Wait_for_idle();
    // The end of a roll whose every line was answered; sets Next_roll_follows_ when the next
    // roll of a batch follows, else asks about the folds.
    Task<void> Normal_end();
    // Advances the cardboard and opens the next roll of a batch; false when the batch stops.
    Task<bool> Rouleau_suivant();
    void Buttons_at_rest();
    // A job stopped while Grbl reported overrides says them, for its resume.
    void Overloads_said();
    // The elapsed time and the time left shown every second while the job runs, whether or
    // not a reply comes.
    void Arm_clock();
    // Waits while `flag` keeps `value`; false when the link went away meanwhile (the job
    // is then stopped).
    Task<bool> Wait_while(const bool &flag, bool value);
    std::string Line_to_send(const std::string &ligne);

    Job_state &J_;
    Serial_link &Link_;
    Link_state &L_;
    Job_sources S_;
    Job_platform P_;
    Job_hooks H_;
    Job_snapshot I_;
    Job_protocol Protocol_;
    Job_bookkeeping Books_;

    // Values of the running job.
    double Y_low_ = 0, Y_high_ = 0, Y_debut_ = 0;
    int32_t Oks_recus_ = 0;
    bool Saut_permis_ = false; // lines outside the marks may be skipped
    int Z_punch_ = -1;         // the side the punch stands on
    bool Cancelled_by_user_ = false;
    bool Occupe_ = false;                   // a Punch click's procedure runs
    bool Send_in_progress_ = false;         // the line loop runs: it handles a stop itself
    bool Stop_expected_ = false;            // Stop was clicked while the line loop ran
    bool Stop_in_progress_ = false;         // the Stop's procedure runs
    bool Next_roll_follows_ = false;        // the next roll of a batch follows this one
    std::optional<std::string> File_as_is_; // the file Send_gcode_file streams
    bool Between_rolls_ = false;            // the batch goes on to its next roll
    bool Clock_armed_ = false;
    Clock::Timer_id Clock_id_ = 0;
};

} // namespace tamvik
