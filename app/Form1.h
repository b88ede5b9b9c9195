// The main window's state and event handlers: start-up, shutdown, the settings record
// and its dialog inputs, the scale, the open piece, the roll view, the machine link and
// the message list. The Qt window only shows this state and forwards its events.
#pragma once

#include "app/Idle_generation.h"
#include "app/Message_list.h"
#include "app/Program_state.h"
#include "common/Waits.h"
#include "firmware/Cartes_upload.h"
#include "layout/Generation.h"
#include "machine/Console.h"
#include "machine/Fold_marks.h"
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

inline constexpr const char *Main_caption = "Organ rolls perforator Grbl software       Tamvik";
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

class Form1 {
  public:
    Form1(Form1_platform platform, std::string program_folder);
    // Procedures still waiting are dropped before the state they use goes.
    ~Form1() { Loop.Cancel_all(); }
    Form1(const Form1 &) = delete;
    Form1 &operator=(const Form1 &) = delete;

    // The start-up steps that need no board; run once, before the window is first shown.
    void Form_Load();
    // The start-up steps that talk to the board, in their order, with the busy pointer:
    // the stored port opened and Grbl detected, again, and the port search when no port
    // opened. Run once, spawned as soon as the window is shown, so that it appears at once.
    Task<void> Demarrage_machine();
    // The shutdown sequence: save, close the port, terminate the other copies. Runs once.
    void quitter_Click();
    // Closing the window runs the shutdown sequence; the close is never refused.
    void Form_QueryUnload() { quitter_Click(); }
    // The about box's link: opens the maker's web page.
    void Open_maker_page();
    // The key table, for every key pressed in the window: Alt keys go to the machine, the
    // others to the roll view, which takes the focus. While a text field (the console, the
    // port field) has the focus, plain keys are the field's own: false, nothing done.
    // Otherwise true. No key waits: what a key starts that takes time runs on the loop.
    bool Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus);

    // Asks the documents folder and creates the program's folders below it.
    void Lit_dossier_documents();
    // The folder of the G-code and other working files, with a trailing "/".
    std::string Dossier_temp() const { return Dossier_documents + "/Tamvik/Temp/"; }
    std::string Dossier_instruments() const { return Dossier_documents + "/Tamvik/Instruments"; }

    // Applies the scale named in the dialog: a built-in one, or a personal scale file.
    void Applique_standard();
    // Tools > Settings: after the user closed the settings dialog its inputs are made again
    // from the record, with the personal scales now in their folder. Then the window shows it.
    void Param_perf_Click();
    // The settings dialog was closed by the user.
    void Form2_Unload() { Dialogue_ferme = true; }
    // File > Folding marks > Generate folding file: true when the folding dialog may open;
    // else a message box says why not.
    bool fich_GC_pliage_Click();

    // File > "Open midi file...": choose one or several MIDI files or a resume file, then
    // convert, search the optimising width, generate. Also opens the next roll of a batch.
    void Ouvre_midi_Click();
    // The opening itself, also the next roll of a batch, which the running job asks for.
    void Ouvre_piece();
    // The Punch button: the punch job (caption "Punch") or the live fold marks ("Fold"),
    // spawned on the loop; `fini` runs at its end.
    void Punch_button_Click(std::function<void()> fini = {});
    // The Pause button: holds the job at its next hole, or resumes it.
    void Pause_button_Click();
    // Zoom > Play and the key "p": starts playing the piece through the chosen MIDI output
    // and returns; the playback and its scrolling timer run on the loop.
    void Play_morceau_Click();
    // The Stop button: ends a playback, else cancels the punch job or the fold marks.
    void Stop_button_Click();
    // The MIDI output menu: closes the current output and uses the device `id` from now on.
    void Choisit_sortie_midi(const std::string &id);
    // What the playback reads and changes, by reference into this window's state.
    Preview_context Contexte_lecture();

    // The whole generation over the open piece (the settings changes and the marks call it);
    // it also does what the edits waiting for Regeneration asked.
    Generation_result Genere_gcode(Mode_generation mode);
    // What the program is doing now, made of the flags of the job, the playback, the
    // upload, the opening, the fold marks and the link.
    Program_activity Activity() const;
    Program_state State() const { return State_of(Activity()); }
    // True when the state lets `command` run now; else the message list says why and the
    // caller does nothing. Every command of the window asks it first.
    bool Accepte(Command command);
    // False while a punch job, the fold marks or a playback uses the roll, the open dialog
    // is up or an upload runs: an edit's generation then waits for its end.
    bool Roll_change_allowed() const { return Allows(State(), Command::Settings); }
    // An edit changed what the G-code file is made from: Punch is disabled at once and the
    // roll is generated again once the edits pause (Regeneration), or after the job.
    void Roll_edited(Mode_generation mode);

    // Tools > Grbl upload > a board: writes Grbl onto it at its bootloader's speed, with
    // the image of the data folders or, when there is none, a .hex file the user picks.
    // The upload goes on from the event loop after the click returns; `fini` runs at its end.
    void Prog_carte_Click(const Carte_upload &carte, std::function<void()> fini = {});

    Form1_platform Platform;
    Wait_loop Loop{Platform.Clock_}; // every wait of the window's procedures
    // The open piece: the records, the piece, its events and its generation state.
    Open_piece Opened{Dialog_hooks()};
    Reglages &Record = Opened.Record;
    Scale_record &Scale = Opened.Scale;
    Form2 &Dialogue = Opened.Dialog;
    Piece_state &Piece = Opened.Piece;
    Event_list &Liste_tran = Opened.Liste_tran;
    Generation_state &Generation = Opened.Generation;
    Message_list Messages;
    Control_state Controls;
    std::string Dossier_programme;
    std::string Dossier_documents;
    bool Demarrage_fini = false;
    bool Machine_demarree = false; // Demarrage_machine has run

    // The punch job's state (its flags are read by the view and the keys) and playback.
    Job_state Job;
    bool Lecture_en_cours = false;
    // The firmware upload holds the link down: the window greys what would interfere.
    bool Upload_en_cours = false;

    Link_state Link_status;
    Serial_link Link;
    Console Console_grbl;

    Roll_view View;
    Roll_drawing Dessin;
    Roll_view_context Contexte_vue;

    Punch_job Punch;
    Fold_marks Plis;

    Preview_state Lecture;
    std::string Sortie_midi; // the chosen MIDI device; "" is the built-in synthesizer

    // Set by the window: gives the keyboard focus to the roll picture.
    std::function<void()> Focus_roll_picture;
    // Set by the window: shows the state that a procedure on the loop or a timer changed
    // after the handler that started it had returned (a playback that ended, a generation).
    std::function<void()> Show_state;

    // Starts a procedure of the window that nobody awaits; `done` runs after it returned.
    template <typename T> void Spawn(Task<T> task, std::function<void()> done = {}) {
        Loop.Spawn([](Task<T> inner) -> Task<void> { co_await inner; }(std::move(task)), std::move(done));
    }

  private:
    bool Demarrage_lance_ = false; // Demarrage_machine has started
    bool Dialogue_ferme = false;   // the settings dialog was closed since it was last made
    bool Arret_fait = false;
    bool Choix_en_cours = false; // the open dialog (or the batch's distance box) is up
    bool Plis_en_cours = false;  // the live or backward fold marks run
    Idle_generation Regeneration{Platform.Clock_, [this] { return Roll_change_allowed(); },
                                 [this](Mode_generation mode) { Generation_after_edits(mode); }};
    // What a change of the record starts: wired to the dialog's change rules.
    Form2_hooks Dialog_hooks();
    // A setting of the dialog or the scale changed: the roll waits for its generation, and
    // the message list says so once when a job or a playback holds it back.
    void Setting_edited(Mode_generation mode);
    // Regeneration's generation once the edits paused; without a piece, a refused setting
    // is still reported.
    void Generation_after_edits(Mode_generation mode);
    // What the punch job asks of the window: the next roll, the view, the fold marks.
    Job_hooks Travail_hooks();
    // Runs a fold-mark procedure with Plis_en_cours set while it runs.
    Task<Fin_job> Pendant_plis(Task<Fin_job> plis);
    // What the generation reaches beyond the open piece: the message list, the gauge, the
    // locale, the G-code folder and the redraw.
    Piece_services Generation_services();
    // After every generation: redraw the roll and place it for the scroll value.
    void Apres_generation(Mode_generation mode);
};

} // namespace tamvik
