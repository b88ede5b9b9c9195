// The main window's state and event handlers: start-up, shutdown, the settings record
// and its dialog inputs, the scale, the open piece, the roll view, the machine link and
// the message list. The Qt window only shows this state and forwards its events.
#pragma once

#include "app/Idle_generation.h"
#include "app/Message_list.h"
#include "app/Note_choices.h"
#include "app/Program_state.h"
#include "common/Translation.h"
#include "common/Waits.h"
#include "firmware/Image_firmware.h"
#include "firmware/Upload_boards.h"
#include "layout/Fichier_pliage.h"
#include "layout/Generation.h"
#include "machine/Console.h"
#include "machine/Fold_marks.h"
#include "machine/Jog.h"
#include "machine/Punch_job.h"
#include "machine/Serial_link.h"
#include "opening/Open_piece.h"
#include "platform/Browser.h"
#include "platform/Child_process.h"
#include "platform/Clock.h"
#include "platform/Device_notifier.h"
#include "platform/Dialogs.h"
#include "platform/Documents_folder.h"
#include "platform/Midi_output.h"
#include "platform/Mouse_pointer.h"
#include "platform/Process_terminator.h"
#include "platform/Progress_gauge.h"
#include "platform/Serial_port.h"
#include "platform/Settings_store.h"
#include "platform/User_locale.h"
#include "preview/Midi_preview.h"
#include "view/Roll_view_handlers.h"

#include <functional>
#include <string>
#include <vector>

namespace tamvik {

inline constexpr const char *Main_caption =
    // TRANSLATORS: the main window's title while no piece is open
    Tr_noop("Organ rolls perforator Grbl software       Tamvik");
inline constexpr const char *Maker_web_page = "https://www.tamvik.org";

// The services the main window reaches through the platform.
struct Form1_platform {
    Settings_store &Store;
    Clock &Clock_;
    Dialogs &Boxes;
    Documents_folder &Documents;
    Process_terminator &Terminator;
    Browser &Web_browser;
    User_locale &Locale;
    Progress_gauge &Gauge;
    Mouse_pointer &Pointer;
    Serial_port &Port;
    Device_notifier &Notifier;
    Midi_devices &Midi;
    Child_process &Processes;
};

// What the window shows of its controls beyond the message list, the link and the view.
struct Control_state {
    std::string Punched_file;
    std::string Punch_button_caption = "Punch";
};

// What the window gives Form1 to reach it: the keyboard focus for the roll picture, and
// showing again what changed between the user's events (the state after a procedure on
// the loop or a timer changed it, the message list's new text).
struct Window_hooks {
    std::function<void()> Focus_roll_picture = {};
    std::function<void()> Show_state = {};
    std::function<void()> Messages_changed = {};
};

class Form1 {
  public:
    Form1(Form1_platform platform, std::string program_folder);
    // Procedures still waiting are dropped before the state they use goes.
    ~Form1() { Loop_.Cancel_all(); }
    Form1(const Form1 &) = delete;
    Form1 &operator=(const Form1 &) = delete;

    // Set once by the window, before it is shown.
    void Set_window_hooks(Window_hooks hooks);

    // The start-up steps that need no board; run once, before the window is first shown.
    void Form_Load();
    // The start-up steps that talk to the board, in their order, with the busy pointer:
    // the stored port opened and Grbl detected, again, and the port search when no port
    // opened. Run once, spawned as soon as the window is shown, so that it appears at once.
    Task<void> Machine_startup();
    // The shutdown sequence: save, close the port, terminate the other copies. Runs once.
    void Quit_Click();
    // Closing the window runs the shutdown sequence; the close is never refused.
    void Form_QueryUnload() { Quit_Click(); }
    // The about box's link: opens the maker's web page.
    void Open_maker_page();
    // The key table, for every key pressed in the window: Alt keys go to the machine, the
    // others to the roll view, which takes the focus. While a text field (the console, the
    // port field) has the focus, plain keys are the field's own: false, nothing done.
    // Otherwise true. No key waits: what a key starts that takes time runs on the loop.
    bool Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus);
    // Gives the keyboard focus to the roll picture, as the key table and an opening do.
    void Focus_roll_picture();

    // Asks the documents folder and creates the program's folders below it.
    void Lit_dossier_documents();
    // The folder of the G-code and other working files, with a trailing "/".
    std::string Temp_folder() const { return Dossier_documents_ + "/Tamvik/Temp/"; }
    std::string Instruments_folder() const { return Dossier_documents_ + "/Tamvik/Instruments"; }

    // Applies the scale named in the dialog: a built-in one, or a personal scale file.
    void Applique_standard();
    // Tools > Settings: after the user closed the settings dialog its inputs are made again
    // from the record, with the personal scales now in their folder. Then the window shows it.
    void Settings_Click();
    // The settings dialog was closed by the user.
    void Form2_Unload() { Dialog_closed_ = true; }
    // File > Folding marks > Generate folding file: true when the folding dialog may open;
    // else a message box says why not.
    bool Folding_file_Click();
    // The folding dialog's Generate: writes the folding file with its figures into the
    // G-code folder; the message list says what came of it. Its path, empty when refused.
    std::string Generate_folding_file(const Folding_fields &champs);
    // Streams the folding file written at `path` to the machine, as Punch streams a roll.
    void Send_folding(const std::string &path, std::function<void()> fini = {});
    // Tools > Transpose...: stores the note and roll choices in the record (saved at
    // shutdown with the other settings); when they change and a piece is open, generates it
    // again; while a job or a playback runs, as the message list says, Punch waits for the
    // generation that follows its end.
    void Apply_notes_choice(const Notes_choice &choix);

    // File > "Open midi file...": choose one or several MIDI files or a resume file, then
    // convert, search the optimising width, generate. Also opens the next roll of a batch.
    void Open_midi_Click();
    // The opening itself, also the next roll of a batch, which the running job asks for; it
    // waits for the open dialog on the loop.
    Task<void> Run_opening();
    // The Punch button: the punch job (caption "Punch") or the live fold marks ("Fold"),
    // spawned on the loop; `fini` runs at its end.
    void Punch_button_Click(std::function<void()> fini = {});
    // The Pause button: holds the job at its next hole, or resumes it.
    void Pause_button_Click();
    // Zoom > Play and the key "p": starts playing the piece through the chosen MIDI output
    // and returns; the playback and its scrolling timer run on the loop.
    void Play_piece_Click();
    // The Stop button: ends a playback, else cancels the punch job or the fold marks.
    void Stop_button_Click();
    // True while quitting would leave the machine working: a job, the fold marks or an upload.
    bool Quit_needs_stop() const;
    // Quitting confirmed while Quit_needs_stop: stops the job or the fold marks as the Stop
    // button does (an upload runs to its end), and calls `done` once the machine is stopped,
    // switched off and the resume file written.
    void Stop_before_quit(std::function<void()> done);
    // The machine panel. A jog of `pas` mm (0: held, until Fin_jog) along `axe` ('X', 'Y')
    // in the direction of `meaning` (1, -1) at `avance` mm/min; its default feed.
    void Jog_Click(char axe, int meaning, double pas, double avance);
    double Jog_speed() const;
    // The held jog's button released: Grbl's jog cancel, at once.
    void Fin_jog();
    // "$X", and the rolls' homing cycle "$HX".
    void Unlock_Click();
    void Home_Click();
    // The head round the open roll's rectangle, the tool off (or a laser at `puissance` when
    // above 0), then back where it started; Stop stops it as a job.
    void Frame_Click(int puissance);
    // An override of the running job's feed or laser power, as Grbl's real-time byte.
    void Override_Click(Override kind);
    // File > Folding marks > Live folding dots, and Tools > Simulate.
    void Mark_folds_Click();
    void Simulation_mode_Click();
    // The MIDI output menu: closes the current output and uses the device `id` from now on.
    void Choose_midi_output(const std::string &id);

    // The port field edited: a port number is opened at once and Grbl detected, on the
    // loop, `fini` running at its end (true); any other text waits in the field for Return
    // (false). Return: what the field holds is taken, or refused with the reason. The COM
    // button: the port search, the refused ports asked again.
    bool AdressePort_Change(const std::string &text, std::function<void()> fini = {});
    void AdressePort_Entered(const std::string &text, std::function<void()> fini = {});
    void Search_ports_Click(std::function<void()> fini = {});
    // The console: a click with its text as shown, a character typed or Enter (13), and
    // an edit of its text, which gives back the text the field keeps.
    void Console_mouse_down(const std::string &text, int button);
    void Console_key_press(int character);
    std::string Console_text_change(const std::string &edited);

    // Tools > Grbl upload > a board: writes Grbl onto it at its bootloader's speed, with
    // the image of the data folders or, when there is none, a .hex file the user picks.
    // The upload goes on from the event loop after the click returns; `fini` runs at its end.
    void Upload_firmware_Click(const Upload_board &carte, std::function<void()> fini = {});

    // A line the window itself adds to the message list (a file it cannot open, an export).
    void Report(const std::string &line) { Messages_.Append_line(line); }

    // The whole generation over the open piece (the settings changes and the marks call it);
    // it also does what the edits waiting for Regeneration asked.
    Generation_result Genere_gcode(Mode_generation mode);
    // What the program is doing now, made of the flags of the job, the playback, the
    // upload, the opening, the fold marks and the link.
    Program_activity Activity() const;
    Program_state State() const { return State_of(Activity()); }
    // True when the state lets `command` run now; else the message list says why and the
    // caller does nothing. Every command of the window asks it first.
    bool Accept(Command command);

    // The open piece's records, and the settings dialog's inputs with their change rules.
    const Reglages &Settings() const { return Opened_.Record; }
    const Scale_record &Scale() const { return Opened_.Scale; }
    const Piece_state &Piece() const { return Opened_.Piece; }
    const Event_list &Events() const { return Opened_.Liste_tran; }
    const Generation_state &Generation() const { return Opened_.Generation; }
    Form2 &Dialogue() { return Opened_.Dialog; }
    const Form2 &Dialogue() const { return Opened_.Dialog; }

    // What the window shows; the roll view's handlers run over View_context.
    const Message_list &Messages() const { return Messages_; }
    const Control_state &Controls() const { return Controls_; }
    const Link_state &Link_status() const { return Link_status_; }
    const Job_state &Job() const { return Job_; }
    const Roll_view &View() const { return View_; }
    const Roll_drawing &Drawing() const { return Drawing_; }
    const Preview_state &Preview() const { return Playback_; }
    Roll_view_context &View_context() { return View_context_; }

    // The folders, the chosen MIDI output ("" is the built-in synthesizer), the platform's.
    const std::string &Dossier_programme() const { return Dossier_programme_; }
    const std::string &Dossier_documents() const { return Dossier_documents_; }
    const std::string &Midi_output() const { return Midi_output_; }
    std::vector<Midi_device> Midi_outputs() const { return Platform_.Midi.List(); }
    bool Port_open() const { return Platform_.Port.Is_open(); }
    std::string Decimal_separator() const { return Platform_.Locale.Decimal_separator(); }

    // Where the program is: start-up done, the board asked, a playback or an upload running.
    bool Demarrage_fini() const { return Demarrage_fini_; }
    bool Machine_started() const { return Machine_started_; }
    bool Lecture_en_cours() const { return Lecture_en_cours_; }
    bool Upload_in_progress() const { return Upload_in_progress_; }

    // The loop every procedure of the window waits on; Spawn starts one nobody awaits, and
    // `done` runs after it returned.
    Wait_loop &Loop() { return Loop_; }
    template <typename T> void Spawn(Task<T> task, std::function<void()> done = {}) {
        Loop_.Spawn([](Task<T> inner) -> Task<void> { co_await inner; }(std::move(task)),
                    std::move(done));
    }

  private:
    // What the tests and benchmarks set up that no user action makes directly.
    friend struct Form1_arrangements;

    // Members are built in their order here, several over the ones before them.
    Form1_platform Platform_;
    Wait_loop Loop_{Platform_.Clock_}; // over the platform's clock
    Open_piece Opened_{Dialog_hooks()};
    Message_list Messages_;
    Control_state Controls_;
    std::string Dossier_programme_;
    std::string Dossier_documents_;
    bool Demarrage_fini_ = false;
    bool Machine_started_ = false; // Machine_startup has run
    bool Startup_started_ = false; // Machine_startup has started
    bool Dialog_closed_ = false;   // the settings dialog was closed since it was last made
    bool Stop_done_ = false;
    bool Choosing_ = false;          // the open dialog (or the batch's distance box) is up
    bool Folds_in_progress_ = false; // the live or backward fold marks run
    std::string
        Refusal_said_; // the last generation's refusal, said: an edit leaving it says nothing

    // The punch job's state (its flags are read by the view and the keys) and playback.
    Job_state Job_;
    bool Lecture_en_cours_ = false;
    // The firmware upload holds the link down: the window greys what would interfere.
    bool Upload_in_progress_ = false;
    bool Jog_continuous_ = false; // a held jog runs until its button is released

    // The link over its status and the record, the console over the link; the view's
    // context and the two jobs over the open piece, the job state and the link.
    Link_state Link_status_;
    Serial_link Link_;
    Console Console_grbl_;

    Roll_view View_;
    Roll_drawing Drawing_;
    Roll_view_context View_context_;

    Punch_job Punch_;
    Fold_marks Folds_;

    Preview_state Playback_;
    std::string Midi_output_; // the chosen MIDI device; "" is the built-in synthesizer

    Window_hooks Hooks_;
    // Last, so that it goes first: its timer calls back into everything above.
    Idle_generation Regeneration_{Platform_.Clock_, [this] { return Roll_change_allowed(); },
                                  [this](Mode_generation mode) { Generation_after_edits(mode); }};

    // False while a punch job, the fold marks or a playback uses the roll, the open dialog
    // is up or an upload runs: an edit's generation then waits for its end.
    bool Roll_change_allowed() const { return Allows(State(), Command::Settings); }
    // An edit changed what the G-code file is made from: Punch is disabled at once and the
    // roll is generated again once the edits pause (Regeneration), or after the job.
    void Roll_edited(Mode_generation mode);
    // Shows the state again, when the window has asked for it.
    // After a generation: an open resume file that no longer fits the roll is let go, said.
    void Check_open_resume();
    void Show_state();
    // What the playback reads and changes, by reference into this window's state.
    Preview_context Playback_context();
    // The upload with the notifier's arrivals unheard.
    Task<void> Upload_without_arrivals(Image_firmware image, std::string vitesse);
    // The image found in the data folders, or asked for, then the upload.
    Task<void> Chosen_upload(std::string vitesse);
    // What a change of the record starts: wired to the dialog's change rules.
    Form2_hooks Dialog_hooks();
    // A setting of the dialog or the scale changed: the roll waits for its generation, and
    // the message list says so once when a job or a playback holds it back.
    void Setting_edited(Mode_generation mode);
    // Regeneration's generation once the edits paused; without a piece, a refused setting
    // is still reported. A refusal already said by the generation before is not said again.
    void Generation_after_edits(Mode_generation mode);
    // What the punch job asks of the window: the next roll, the view, the fold marks.
    Job_hooks Work_hooks();
    // Runs a fold-mark procedure with Plis_en_cours set while it runs.
    Task<Job_outcome> During_folds(Task<Job_outcome> plis);
    // What the generation reaches beyond the open piece: the message list, the gauge, the
    // locale, the G-code folder and the redraw.
    Piece_services Generation_services();
    Piece_services Generation_services(Message_sink &messages);
    // The generation with its messages to `messages`.
    Generation_result Genere_gcode(Mode_generation mode, Message_sink &messages);
    // After every generation: redraw the roll and place it for the scroll value.
    void After_generation(Mode_generation mode);
};

} // namespace tamvik
