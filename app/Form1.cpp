/*
 * Turns the main window's events into work on the open piece, the machine link, the punch job, the
 * playback and the firmware upload. Handlers such as Punch_button_Click first ask Accept, which
 * derives one program state from flags kept here, in the job and in the link; long work is then
 * spawned as a coroutine on Loop_. An edit of a setting disables Punch at once and leaves a
 * request with Regeneration_, and the generation that follows goes through Genere_gcode, which
 * also rechecks an open resume file. The window sets its hooks first, then runs Form_Load, then
 * Machine_startup; Quit_Click ends the session.
 */
#include "app/Form1.h"

#include "app/Program_state.h"
#include "common/Program_data.h"
#include "common/Waits.h"
#include "firmware/Flashe_grbl.h"
#include "layout/Check_settings.h"
#include "layout/Fichier_pliage.h"
#include "machine/Grbl_comments.h"
#include "machine/Port_choice.h"
#include "opening/Choose_piece.h"
#include "opening/Place_resume.h"
#include "opening/Roll_fingerprint.h"
#include "preview/Midi_choice.h"
#include "scales/Personal_scales.h"
#include "settings/Settings_io.h"
#include "view/Paint_done_hole.h"

#include <utility>

namespace tamvik {

namespace {

// The message list without a refusal that was the last generation's: the edits after a
// refused value that leave the same refusal do not say it again.
struct Without_repeated_refusal : Message_sink {
    Message_sink &Messages;
    std::string Said_line; // the line said, CR LF ended; empty: none
    // A refusal "X" is kept as "X\r\n", the form in which a whole line reaches Append. An empty
    // refusal stays empty instead of becoming a bare line end, so nothing is filtered.
    Without_repeated_refusal(Message_sink &messages, const std::string &refusal)
        : Messages(messages), Said_line(refusal.empty() ? "" : refusal + "\r\n") {}
    void Append(std::string_view text) override {
        // Only a text equal to the whole kept line is dropped; a different refusal, or a text that
        // merely contains this one, goes through.
        if (Said_line.empty() || text != Said_line)
            Messages.Append(text);
    }
    void Replace_all(std::string_view text) override { Messages.Replace_all(text); }
    void Keep_last(size_t length) override { Messages.Keep_last(length); }
};

} // namespace

// The members are built in the order the class declares them, not the order written here: the link
// takes its status and the record, the console takes the link, and the two jobs take both the job
// state and the link. Moving a declaration in the class can hand out a member not yet built. The
// program folder gets its trailing "/" here ("/opt/x" becomes "/opt/x/"), so a relative path is
// simply appended to it later.
Form1::Form1(Form1_platform platform, std::string program_folder)
    : Platform_(platform), Dossier_programme_(std::move(program_folder) + "/"),
      Link_(Link_status_, Opened_.Record,
            Link_platform{Platform_.Port, Platform_.Clock_, Loop_, Messages_, Platform_.Pointer}),
      Console_grbl_(Link_, Opened_.Record, Platform_.Clock_, Loop_, Messages_),
      View_context_{View_,
                    Drawing_,
                    Roll_sources{Opened_.Generation.List_GC_Finale, Opened_.Generation.Parameters,
                                 Opened_.Record, Opened_.Scale, Opened_.Piece, Job_.Punch_en_cours,
                                 Job_.Index_fait},
                    Opened_.Piece,
                    Job_.Job_actif,
                    Lecture_en_cours_,
                    Platform_.Locale,
                    Messages_,
                    Platform_.Clock_,
                    Loop_,
                    Roll_view_hooks{[this] { Genere_gcode(Mode_generation::Keep_order); },
                                    {},
                                    {},
                                    [this] { return Accept(Command::Marks); }}},
      Punch_(Job_, Link_,
             Job_sources{Opened_.Piece, Opened_.Generation, Opened_.Record, Opened_.Scale,
                         Controls_.Punch_button_caption},
             Job_platform{Platform_.Clock_, Loop_, Messages_, Platform_.Gauge, Platform_.Boxes,
                          Platform_.Store, Platform_.Locale},
             Work_hooks()),
      Folds_(Job_, Link_, Opened_.Record, Opened_.Generation, Controls_.Punch_button_caption,
             Platform_.Boxes, Messages_, Platform_.Locale) {
    // Done in the body, when all members exist, because from here on the notifier can call into
    // the link.
    Link_.Listen_to(Platform_.Notifier);
}

void Form1::Set_window_hooks(Window_hooks hooks) {
    Hooks_ = std::move(hooks);
    // Taken from Hooks_, not from the parameter, which was moved from on the line before.
    Messages_.On_change = Hooks_.Messages_changed;
    // A procedure that fails on the loop has no caller to tell, so its failure becomes a message
    // line, and the state is shown again because the flags it held may have changed.
    Loop_.On_failure = [this](const std::string &what) {
        Messages_.Append_line(
            Fill(Tr("A command failed and was ended: %1. The program goes on"), what));
        Show_state();
    };
}

void Form1::Focus_roll_picture() {
    if (Hooks_.Focus_roll_picture)
        Hooks_.Focus_roll_picture();
}

// Does nothing while the window has set no hook, so procedures may call it at any time.
void Form1::Show_state() {
    if (Hooks_.Show_state)
        Hooks_.Show_state();
}

bool Form1::Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus) {
    // Letters and arrows typed into a text field are its own: "G1 X10" must not zoom.
    if (text_field_has_focus && !(Shift & Bit_alt))
        return false;
    // An Alt key typed in a text field leaves the focus there; every other key that gets this far
    // moves it to the roll picture.
    if (!text_field_has_focus)
        Focus_roll_picture();
    if (Shift & Bit_alt) {
        // The state is asked only for Alt keys that drive the machine. Other Alt keys reach the
        // console without a check, so they cannot put a refusal in the message list.
        if (!Console::Machine_key(KeyCode) || Accept(Command::Machine_keys))
            Console_grbl_.Alt_key(KeyCode);
    } else if (KeyCode == P_key)
        Play_piece_Click();
    else
        View_key(View_context_, KeyCode);
    // True also for a machine key that was refused: the key is used up, and Accept has already
    // said why.
    return true;
}

// Called while Punch_ is being built, before Folds_ exists. That works because the lambdas only
// capture `this` and reach Folds_ when the job calls them; nothing here may use Folds_ directly.
Job_hooks Form1::Work_hooks() {
    Job_hooks hooks;
    // Spawned without Accept, unlike Open_midi_Click, since it is the running job itself that asks
    // for its next roll.
    hooks.Open_midi_Click = [this] {
        Loop_.Spawn(Run_opening());
    }; // no dialog: done before it returns
    hooks.View_start = [this] { Job_start_view(View_context_); };
    hooks.Paint_done_hole = [this](int32_t, const Final_hole &hole) {
        Paint_done_hole(View_context_, hole);
    };
    hooks.Plis_direct = [this] { return During_folds(Folds_.Plis_direct()); };
    hooks.Plis_arriere = [this] { return During_folds(Folds_.Plis_arriere()); };
    return hooks;
}

Task<Job_outcome> Form1::During_folds(Task<Job_outcome> plis) {
    // Holds the flag for the life of this coroutine, across its waits, so State() reports folding
    // until the fold marks have ended, however they end.
    const State_held folding(Folds_in_progress_);
    const Job_outcome fin = co_await plis;
    co_return fin;
}

// Worked out afresh from the flags at each call. No combined state is stored, so there is none to
// keep in step when a procedure sets or clears its flag.
Program_activity Form1::Activity() const {
    Program_activity a;
    a.Uploading = Upload_in_progress_;
    a.Opening = Choosing_;
    // The job's own procedures: its lines, its batch gaps, and the Stop's hold and reset.
    a.Job_running = Job_.Job_actif || Job_.Punch_en_cours || Punch_.Between_rolls() ||
                    Punch_.Stop_in_progress();
    a.Stop_requested = Job_.Fin_demandee;
    a.Pause_requested = Job_.Pause_demandee;
    a.Folding = Folds_in_progress_;
    a.Playing = Lecture_en_cours_;
    a.Connecting = Link_.Detecting();
    return a;
}

bool Form1::Accept(Command command) {
    // Read once, so that the refusal explains the same state that was judged.
    const Program_state state = State();
    if (Allows(state, command))
        return true;
    Messages_.Append_line(Refusal(state, command));
    return false;
}

// The same for every mode: the roll is redrawn first, then placed for the scroll value. The
// generation calls it through the hook in Piece_services.
void Form1::After_generation(Mode_generation) {
    Redessine(View_context_);
    Scroll_changed(View_context_);
}

// Called to build Opened_, before the message list and the jobs exist, so the hooks may only
// capture `this` and must not run anything here.
Form2_hooks Form1::Dialog_hooks() {
    Form2_hooks hooks;
    hooks.Standard_picked = [this] { Applique_standard(); };
    hooks.Roll_setting_changed = [this] { Setting_edited(Mode_generation::Complet); };
    hooks.Fourchette_changed = [this] { Setting_edited(Mode_generation::Keep_holes); };
    return hooks;
}

Piece_services Form1::Generation_services() {
    return Generation_services(Messages_);
}

Piece_services Form1::Generation_services(Message_sink &messages) {
    // Made anew for each generation, so a documents folder that has changed since the last one is
    // picked up through Temp_folder().
    return Piece_services{messages,
                          Platform_.Gauge,
                          Platform_.Locale,
                          Temp_folder(),
                          [this](Mode_generation mode) { After_generation(mode); },
                          {}};
}

void Form1::Setting_edited(Mode_generation mode) {
    if (!Demarrage_fini_)
        return; // the stored settings being loaded: Form_Load generates after them
    // Tested before Roll_edited leaves its request. The first edit during a job finds nothing
    // pending and is announced; a second one finds the first still pending and stays silent.
    if (!Roll_change_allowed() && !Regeneration_.Pending())
        Messages_.Append_line(Tr("Settings changed while a punch job or a playback runs: the roll "
                                 "will be generated again when it ends"));
    Roll_edited(mode);
}

void Form1::Roll_edited(Mode_generation mode) {
    // The file on disk stays, but it no longer matches the settings: nothing may send it.
    // Without a piece there is no roll (Punch may be the fold marks' button).
    if (Opened_.Piece.Longueur_nom != 0) {
        // Done at the edit and not when the new generation runs, because that may be a whole job
        // later.
        Opened_.Generation.Punch_button_enabled = false;
        Opened_.Generation.Gcode_file.clear();
    }
    Regeneration_.Ask(mode);
}

void Form1::Generation_after_edits(Mode_generation mode) {
    // Copies the last refusal before Genere_gcode overwrites it. If a value is refused with "X"
    // and the next edit still gives "X", the second line is dropped; a roll made in between
    // empties Refusal_said_, so a later "X" is said again.
    Without_repeated_refusal messages(Messages_, Refusal_said_);
    // Without a piece the generation stops before it can report a bad setting, so the settings are
    // checked here on their own.
    if (Genere_gcode(mode, messages).Code == Code_generation::Without_piece)
        if (const auto refusal = Check_settings(Opened_.Record, Opened_.Scale)) {
            // TRANSLATORS: %1 says which setting is refused and why
            Refusal_said_ = Fill(Tr("%1; no roll can be generated with it"), refusal->Message);
            // Goes through the filtering sink, not Messages_, so this refusal is not repeated at
            // each edit either.
            messages.Append_line(Refusal_said_);
        }
    Show_state();
}

Generation_result Form1::Genere_gcode(Mode_generation mode) {
    return Genere_gcode(mode, Messages_);
}

Generation_result Form1::Genere_gcode(Mode_generation mode, Message_sink &messages) {
    Generation_result result =
        Opened_.Genere_gcode(Generation_services(messages), Regeneration_.Merge(mode));
    Refusal_said_ = result.Message; // empty for a roll made
    // Runs after each generation made here, since the comparison needs the new hole list.
    Check_open_resume();
    return result;
}

void Form1::Check_open_resume() {
    // A setting changed under an open resume file (the machine type, a setting of the roll):
    // the file no longer resumes this roll, so none of its holes is shown done or punched.
    Piece_state &piece = Opened_.Piece;
    // Nothing to compare unless a resume file is open, its position is a real hole (a negative one
    // is none) and the roll has holes.
    if (!piece.Reprise || piece.Resume_at.Hole < 0 || Opened_.Generation.List_GC_Finale.empty())
        return;
    const std::string why = Roll_difference(
        piece.Resume_at, Roll_fingerprint(Opened_.Record, Opened_.Scale, Opened_.Generation, piece),
        Opened_.Generation.List_GC_Finale, Existing_resume(piece.Fichier_midi));
    // An empty text means that the roll still matches the resume file.
    if (why.empty())
        return;
    // Clearing this also makes the next call return at its first test, so the warning is said once
    // and not after each later generation.
    piece.Reprise = false;
    Opened_.Generation.Punch_button_enabled = false;
    Messages_.Append_line(why);
    Messages_.Append_line(Tr("The resume file no longer fits the roll: its holes are shown undone "
                             "and nothing is punched from it. Set the settings back, or open the "
                             "MIDI file to punch the whole roll"));
    // The roll was already redrawn by the generation, with the resumed holes shown done; it is
    // drawn again now that they no longer are.
    Redessine(View_context_);
}

void Form1::Open_midi_Click() {
    if (Accept(Command::Open))
        Loop_.Spawn(Run_opening(), [this] { Show_state(); });
}

void Form1::Punch_button_Click(std::function<void()> fini) {
    // When the command is refused, nothing is spawned and `fini` is not called; the other handlers
    // that take a `fini` do the same.
    if (Accept(Command::Punch))
        Spawn(Punch_.Punch_button_Click(), std::move(fini));
}

void Form1::Pause_button_Click() {
    if (Accept(Command::Pause))
        Punch_.Pause_button_Click();
}

Task<void> Form1::Run_opening() {
    // Reset before the dialog, so a cancelled choice also leaves the "Punch" caption and cleared
    // marks.
    Controls_.Punch_button_caption = "Punch";
    Opened_.Piece.Marque_debut = 0;
    Opened_.Piece.Marque_fin = Marque_fin_unset;
    Piece_choice choix;
    {
        // Limited to this block: the flag drops as soon as the choice is made, before the piece is
        // prepared.
        const State_held dialog_up(Choosing_); // the state says a dialog is up
        choix =
            co_await Choose_piece(Opened_.Piece, Loop_, Platform_.Boxes, Opened_.Dialog, Messages_,
                                  Platform_.Locale.Decimal_separator(), Dossier_documents_);
    }
    if (choix != Piece_choice::Chosen)
        co_return;
    // Clamped to fit 16 bits: a path of 52 characters gives 52, one of 40000 gives 32767.
    // Elsewhere a value other than 0 means that a piece is open.
    Opened_.Piece.Longueur_nom =
        static_cast<int16_t>(std::min<size_t>(Opened_.Piece.Fichier_midi.size(), 32767));
    // The result is not needed; the call takes over the waiting request, so that the idle timer
    // does not generate the same roll again after the opening.
    Regeneration_.Merge(Mode_generation::Complet); // the opening generates with every edit made
    Platform_.Pointer.Show_busy();
    Controls_.Punched_file = Opened_.Piece.Fichier_midi;
    Opened_.Prepare_piece(Generation_services(), Platform_.Pointer);
    Focus_roll_picture();
    Platform_.Pointer.Show_default();
    Set_scroll(View_context_, 0);
}

// A board plugged in during the upload must not have its port opened under avrdude.
Task<void> Form1::Upload_without_arrivals(Image_firmware image, std::string vitesse) {
    // The handler is set aside for the whole upload and put back after it; while it is null, the
    // notifier has nobody to call.
    auto arrival = std::exchange(Platform_.Notifier.On_arrival, nullptr);
    // Named, not a braced temporary in the co_await: GCC 12 frees those too early.
    const Upload_platform platform{Platform_.Processes, Loop_, Messages_, Platform_.Boxes,
                                   Platform_.Pointer};
    co_await tamvik::Flashe_grbl(Link_, platform, std::move(image), std::move(vitesse),
                                 Temp_folder() + Script_name, Upload_in_progress_);
    Platform_.Notifier.On_arrival = std::move(arrival);
}

void Form1::Upload_firmware_Click(const Upload_board &carte, std::function<void()> fini) {
    if (!Accept(Command::Upload)) // the entries are greyed then; a shortcut is refused
        return;
    // Only the speed is passed on, as a string the coroutine owns, because `carte` is a reference
    // and the upload goes on after this call returns.
    Loop_.Spawn(Chosen_upload(carte.Baud), std::move(fini));
}

Task<void> Form1::Chosen_upload(std::string vitesse) {
    std::optional<Image_firmware> image = Find_image(Program_data_folders(Dossier_programme_));
    if (!image) {
        // The dialog state covers only the file choice; it ends with this block, and the upload
        // then sets its own flag.
        const State_held dialog_up(Choosing_);
        image = co_await Choose_image(Loop_, Platform_.Boxes);
    }
    if (!image) {
        Messages_.Append_line(Fill(Tr("No firmware image chosen; the Grbl 1.1 image belongs in %1"),
                                   Dossier_programme_ + Image_relative));
        co_return;
    }
    co_await Upload_without_arrivals(std::move(*image), std::move(vitesse));
}

Preview_context Form1::Playback_context() {
    // Built for each use, so the output is looked up by the id chosen at that moment.
    return Preview_context{Playback_,
                           Platform_.Midi.Output(Midi_output_),
                           Opened_.Generation.Liste_play,
                           Opened_.Generation.Parameters,
                           View_context_,
                           Lecture_en_cours_};
}

void Form1::Play_piece_Click() {
    if (!Accept(Command::Play))
        return; // a job's roll view follows the job, not the music
    Preview_context context = Playback_context();
    tamvik::Play_piece_Click(context, [this] { Show_state(); });
}

void Form1::Stop_button_Click() {
    if (!Accept(Command::Stop))
        return;
    // One button serves both: a playback whose timer runs is stopped first and the job is left
    // alone. Only without one does Stop reach the punch job.
    if (Playback_.Timer2_enabled) {
        Preview_context context = Playback_context();
        Stop_playback_Click(context);
        return;
    }
    Punch_.Stop_button_Click();
}

bool Form1::Quit_needs_stop() const {
    switch (State()) {
    case Program_state::Streaming:
    case Program_state::Paused:
    case Program_state::Stopping:
    case Program_state::Folding:
    case Program_state::Uploading:
        return true;
    default:
        // State() names a single state, so in the others the punch job is asked directly whether
        // it is still busy or finishing a stop.
        return Punch_.Occupe() || Punch_.Stop_in_progress();
    }
}

void Form1::Stop_before_quit(std::function<void()> done) {
    // An upload is not interrupted, only waited for, and a stop already requested is not requested
    // twice.
    if (State() != Program_state::Uploading && !Job_.Fin_demandee)
        Punch_.Stop_button_Click();
    // The lambda takes the form as a parameter and captures nothing: the lambda object is gone
    // after this statement, while the coroutine's parameters live on in its frame through the
    // waits.
    Loop_.Spawn(
        [](Form1 &form) -> Task<void> {
            co_await form.Loop_.Until([&form] { return !form.Quit_needs_stop(); });
        }(*this),
        std::move(done));
}

void Form1::Mark_folds_Click() {
    if (Accept(Command::Live_folds))
        Folds_.Mark_folds_Click();
}

void Form1::Simulation_mode_Click() {
    if (Accept(Command::Simulate))
        Punch_.Simulation_mode_Click();
}

bool Form1::AdressePort_Change(const std::string &text, std::function<void()> fini) {
    const Port_choice choice = Choose_port(text);
    if (choice.Kind != Port_kind::Number)
        return false;
    // The return value only says that the text is a port number. It is true even when Accept
    // refuses the change, and then neither the port nor `fini` is touched.
    if (Accept(Command::Port))
        Spawn(Link_.Change_AdressePort(choice.Text), std::move(fini));
    return true;
}

void Form1::AdressePort_Entered(const std::string &text, std::function<void()> fini) {
    if (Accept(Command::Port))
        Spawn(Link_.Port_field_entered(text), std::move(fini));
}

void Form1::Search_ports_Click(std::function<void()> fini) {
    if (!Accept(Command::Port))
        return;
    Link_.Forget_refusal();
    Spawn(Link_.Search_ports(), std::move(fini));
}

void Form1::Console_mouse_down(const std::string &text, int button) {
    // Stored even when the click leads to nothing, because Console_text_change gives this text
    // back when it refuses an edit.
    Link_status_.Console_text = text;
    Console_grbl_.Console_mouse_down(button);
}

void Form1::Console_key_press(int character) {
    if (Accept(Command::Console))
        Console_grbl_.Console_key_press(character);
}

std::string Form1::Console_text_change(const std::string &edited) {
    // A refused edit returns the text last stored, so the field goes back to it.
    return Accept(Command::Console) ? Console_grbl_.Console_text_change(edited)
                                    : Link_status_.Console_text;
}

void Form1::Choose_midi_output(const std::string &id) {
    // The id is compared first, so choosing the current output again is silent even when the state
    // forbids a change.
    if (id == Midi_output_ || !Accept(Command::Midi_output))
        return;
    // Closed before the id changes, as the old output can only be found by its old id.
    Platform_.Midi.Output(Midi_output_).Close();
    Midi_output_ = id;
}

void Form1::Lit_dossier_documents() {
    // Must come first: both folder names below are built from this path.
    Dossier_documents_ = Platform_.Documents.Path();
    // The program's own folders: without them every G-code write would fail.
    for (const std::string &folder : {Temp_folder(), Instruments_folder()})
        if (!Platform_.Documents.Ensure_folder(folder))
            Messages_.Append_line(Fill(Tr("Cannot create the folder %1"), folder));
}

void Form1::Applique_standard() {
    tamvik::Applique_standard(Instruments_folder(), Opened_.Dialog, Opened_.Record, Opened_.Scale,
                              Messages_, Platform_.Locale.Decimal_separator());
    Setting_edited(Mode_generation::Complet); // the tracks of the roll may have changed
}

void Form1::Settings_Click() {
    // The inputs made at start-up, or at the last opening, are kept until the user has closed the
    // dialog; only then are they rebuilt from the record.
    if (!Dialog_closed_)
        return;
    Dialog_closed_ = false;
    Lit_dossier_documents();
    Opened_.Dialog.Form_Load(list_std_perso(Instruments_folder()));
}

std::string Form1::Generate_folding_file(const Folding_fields &champs) {
    const Folding_result result =
        Generate_folding(champs, Opened_.Record, Opened_.Scale, Temp_folder(), Messages_);
    // A refusal gives an empty path, whatever the result holds in Chemin.
    return result.Ok ? result.Chemin : std::string();
}

void Form1::Send_folding(const std::string &path, std::function<void()> fini) {
    if (Accept(Command::Punch))
        Spawn(Punch_.Send_gcode_file(path), std::move(fini));
}

bool Form1::Folding_file_Click() {
    if (!Accept(Command::Export))
        return false;
    // A command refused by the state goes to the message list through Accept; a setting that rules
    // out folding is told in a message box instead.
    const std::string refus = Folding_refusal(Opened_.Record, Platform_.Locale.Decimal_separator());
    if (!refus.empty())
        Platform_.Boxes.Message_box(refus);
    return refus.empty();
}

void Form1::Form_Load() {
    // The stored port number; the board is asked once the window is shown.
    if (auto port = Load_port(Platform_.Store))
        Opened_.Record.AdressePort = *port;
    Lit_dossier_documents();
    // The dialog needs its list of scales before Load_settings fills in the stored choices, and
    // the list needs the folders from the step before.
    Opened_.Dialog.Form_Load(list_std_perso(Instruments_folder()));
    Load_settings(Platform_.Store, Opened_.Dialog, Opened_.Record, [this] { Applique_standard(); });
    // No piece yet: stores the layout parameters the search uses.
    Genere_gcode(Mode_generation::Keep_holes);
    if (const std::string problem = Platform_.Store.Problem(); !problem.empty())
        Messages_.Append_line(problem);
    Redessine(View_context_); // five empty strips in the background colour, at zoom 3
    if (auto output = Load_midi_output(Platform_.Store))
        Midi_output_ = *output;
    // Set only after the stored settings are in. Until then Setting_edited returns at once, so the
    // change rules fired by loading neither ask for a generation nor report anything.
    Demarrage_fini_ = true;
    Remplit_commentaires(Link_status_.Liste_commentaires_grbl);
}

Task<void> Form1::Machine_startup() {
    // The exchange tests and sets in one step, so a second call made while the first still waits
    // on the board ends at once.
    if (std::exchange(Startup_started_, true))
        co_return;
    Platform_.Pointer.Show_busy();
    co_await Link_.AdressePort_Change(); // the stored port opened and Grbl detected
    co_await Link_.Open_and_detect();
    if (!Platform_.Port.Is_open())
        co_await Link_.Search_ports();
    Platform_.Pointer.Show_default();
    Machine_started_ = true;
}

void Form1::Quit_Click() {
    if (Stop_done_)
        return;
    // Set before any work, so that a window close arriving after a Quit command, or during it,
    // does not run the sequence again.
    Stop_done_ = true;
    Save_settings(Platform_.Store, Opened_.Record, Opened_.Dialog, Opened_.Scale.Standard_KW);
    Save_midi_output(Platform_.Store, Midi_output_);
    Preview_context lecture = Playback_context();
    // The playback is stopped before its MIDI output is closed, so no note is sent to a closed
    // device.
    Stop_playback_Click(lecture); // a playback under way ends with the program, not after it
    Close_midi(lecture);
    if (Platform_.Port.Is_open())
        Platform_.Port.Close();
    // Last, when the settings are saved and the port is released.
    Platform_.Terminator.Terminate_other_copies();
}

void Form1::Open_maker_page() {
    if (!Platform_.Web_browser.Open_url(Maker_web_page))
        Messages_.Append_line(
            Fill(Tr("No web browser could be started; the maker's page is %1"), Maker_web_page));
}

} // namespace tamvik
