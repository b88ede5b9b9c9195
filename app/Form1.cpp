#include "app/Form1.h"

#include "app/Program_state.h"
#include "common/Program_data.h"
#include "common/Waits.h"
#include "firmware/Flashe_grbl.h"
#include "layout/Fichier_pliage.h"
#include "layout/Verifie_reglages.h"
#include "machine/Grbl_comments.h"
#include "machine/Port_choice.h"
#include "opening/Choisit_morceau.h"
#include "opening/Empreinte_rouleau.h"
#include "opening/Place_reprise.h"
#include "preview/Midi_choice.h"
#include "scales/Personal_scales.h"
#include "settings/Settings_io.h"
#include "view/Peint_trou_fait.h"

#include <utility>

namespace tamvik {

namespace {

// The message list without a refusal that was the last generation's: the edits after a
// refused value that leave the same refusal do not say it again.
struct Sans_redite : Message_sink {
    Message_sink &Messages;
    std::string Deja_dit; // the line said, CR LF ended; empty: none
    Sans_redite(Message_sink &messages, const std::string &refus)
        : Messages(messages), Deja_dit(refus.empty() ? "" : refus + "\r\n") {}
    void Append(std::string_view text) override {
        if (Deja_dit.empty() || text != Deja_dit)
            Messages.Append(text);
    }
    void Replace_all(std::string_view text) override { Messages.Replace_all(text); }
    void Keep_last(size_t length) override { Messages.Keep_last(length); }
};

} // namespace

Form1::Form1(Form1_platform platform, std::string program_folder)
    : Platform_(platform), Dossier_programme_(std::move(program_folder) + "/"),
      Link_(Link_status_, Opened_.Record,
            Link_platform{Platform_.Port, Platform_.Clock_, Loop_, Messages_, Platform_.Pointer}),
      Console_grbl_(Link_, Opened_.Record, Platform_.Clock_, Loop_, Messages_),
      Contexte_vue_{View_,
                    Dessin_,
                    Roll_sources{Opened_.Generation.List_GC_Finale, Opened_.Generation.Parametres,
                                 Opened_.Record, Opened_.Scale, Opened_.Piece, Job_.Punch_en_cours,
                                 Job_.Index_fait},
                    Opened_.Piece,
                    Job_.Job_actif,
                    Lecture_en_cours_,
                    Platform_.Locale,
                    Messages_,
                    Platform_.Clock_,
                    Loop_,
                    Roll_view_hooks{[this] { Genere_gcode(Mode_generation::Garde_ordre); },
                                    {},
                                    {},
                                    [this] { return Accepte(Command::Marks); }}},
      Punch_(Job_, Link_,
             Job_sources{Opened_.Piece, Opened_.Generation, Opened_.Record, Opened_.Scale,
                         Controls_.Punch_button_caption},
             Job_platform{Platform_.Clock_, Loop_, Messages_, Platform_.Gauge, Platform_.Boxes,
                          Platform_.Store, Platform_.Locale},
             Travail_hooks()),
      Plis_(Job_, Link_, Opened_.Record, Opened_.Generation, Controls_.Punch_button_caption,
            Platform_.Boxes, Messages_, Platform_.Locale) {
    Link_.Listen_to(Platform_.Notifier);
}

void Form1::Set_window_hooks(Window_hooks hooks) {
    Hooks_ = std::move(hooks);
    Messages_.On_change = Hooks_.Messages_changed;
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

void Form1::Show_state() {
    if (Hooks_.Show_state)
        Hooks_.Show_state();
}

bool Form1::Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus) {
    // Letters and arrows typed into a text field are its own: "G1 X10" must not zoom.
    if (text_field_has_focus && !(Shift & Bit_alt))
        return false;
    if (!text_field_has_focus)
        Focus_roll_picture();
    if (Shift & Bit_alt) {
        if (!Console::Touche_machine(KeyCode) || Accepte(Command::Machine_keys))
            Console_grbl_.Alt_key(KeyCode);
    } else if (KeyCode == Touche_P)
        Play_morceau_Click();
    else
        View_key(Contexte_vue_, KeyCode);
    return true;
}

Job_hooks Form1::Travail_hooks() {
    Job_hooks hooks;
    hooks.Ouvre_midi_Click = [this] {
        Loop_.Spawn(Ouvre_piece());
    }; // no dialog: done before it returns
    hooks.Debut_vue = [this] { Debut_job_vue(Contexte_vue_); };
    hooks.Peint_trou_fait = [this](int32_t, const Final_hole &hole) {
        Peint_trou_fait(Contexte_vue_, hole);
    };
    hooks.Plis_direct = [this] { return Pendant_plis(Plis_.Plis_direct()); };
    hooks.Plis_arriere = [this] { return Pendant_plis(Plis_.Plis_arriere()); };
    return hooks;
}

Task<Fin_job> Form1::Pendant_plis(Task<Fin_job> plis) {
    const State_held folding(Plis_en_cours_);
    const Fin_job fin = co_await plis;
    co_return fin;
}

Program_activity Form1::Activity() const {
    Program_activity a;
    a.Uploading = Upload_en_cours_;
    a.Opening = Choix_en_cours_;
    // The job's own procedures: its lines, its batch gaps, and the Stop's hold and reset.
    a.Job_running =
        Job_.Job_actif || Job_.Punch_en_cours || Punch_.Entre_rouleaux() || Punch_.Arret_en_cours();
    a.Stop_requested = Job_.Fin_demandee;
    a.Pause_requested = Job_.Pause_demandee;
    a.Folding = Plis_en_cours_;
    a.Playing = Lecture_en_cours_;
    a.Connecting = Link_.Detecting();
    return a;
}

bool Form1::Accepte(Command command) {
    const Program_state state = State();
    if (Allows(state, command))
        return true;
    Messages_.Append_line(Refusal(state, command));
    return false;
}

void Form1::Apres_generation(Mode_generation) {
    Redessine(Contexte_vue_);
    Scroll_changed(Contexte_vue_);
}

Form2_hooks Form1::Dialog_hooks() {
    Form2_hooks hooks;
    hooks.Standard_picked = [this] { Applique_standard(); };
    hooks.Roll_setting_changed = [this] { Setting_edited(Mode_generation::Complet); };
    hooks.Fourchette_changed = [this] { Setting_edited(Mode_generation::Garde_trous); };
    return hooks;
}

Piece_services Form1::Generation_services() {
    return Generation_services(Messages_);
}

Piece_services Form1::Generation_services(Message_sink &messages) {
    return Piece_services{messages,
                          Platform_.Gauge,
                          Platform_.Locale,
                          Dossier_temp(),
                          [this](Mode_generation mode) { Apres_generation(mode); },
                          {}};
}

void Form1::Setting_edited(Mode_generation mode) {
    if (!Demarrage_fini_)
        return; // the stored settings being loaded: Form_Load generates after them
    if (!Roll_change_allowed() && !Regeneration_.Pending())
        Messages_.Append_line(Tr("Settings changed while a punch job or a playback runs: the roll "
                                 "will be generated again when it ends"));
    Roll_edited(mode);
}

void Form1::Roll_edited(Mode_generation mode) {
    // The file on disk stays, but it no longer matches the settings: nothing may send it.
    // Without a piece there is no roll (Punch may be the fold marks' button).
    if (Opened_.Piece.Longueur_nom != 0) {
        Opened_.Generation.Punch_button_enabled = false;
        Opened_.Generation.Fichier_gcode.clear();
    }
    Regeneration_.Ask(mode);
}

void Form1::Generation_after_edits(Mode_generation mode) {
    Sans_redite messages(Messages_, Refus_dit_);
    if (Genere_gcode(mode, messages).Code == Code_generation::Sans_piece)
        if (const auto refus = Verifie_reglages(Opened_.Record, Opened_.Scale)) {
            // TRANSLATORS: %1 says which setting is refused and why
            Refus_dit_ = Fill(Tr("%1; no roll can be generated with it"), refus->Message);
            messages.Append_line(Refus_dit_);
        }
    Show_state();
}

Generation_result Form1::Genere_gcode(Mode_generation mode) {
    return Genere_gcode(mode, Messages_);
}

Generation_result Form1::Genere_gcode(Mode_generation mode, Message_sink &messages) {
    Generation_result result =
        Opened_.Genere_gcode(Generation_services(messages), Regeneration_.Merge(mode));
    Refus_dit_ = result.Message; // empty for a roll made
    Verifie_reprise_ouverte();
    return result;
}

void Form1::Verifie_reprise_ouverte() {
    // A setting changed under an open resume file (the machine type, a setting of the roll):
    // the file no longer resumes this roll, so none of its holes is shown done or punched.
    Piece_state &piece = Opened_.Piece;
    if (!piece.Reprise || piece.Reprise_point.Trou < 0 || Opened_.Generation.List_GC_Finale.empty())
        return;
    const std::string why = Difference_rouleau(
        piece.Reprise_point,
        Empreinte_rouleau(Opened_.Record, Opened_.Scale, Opened_.Generation, piece),
        Opened_.Generation.List_GC_Finale, Reprise_existante(piece.Fichier_midi));
    if (why.empty())
        return;
    piece.Reprise = false;
    Opened_.Generation.Punch_button_enabled = false;
    Messages_.Append_line(why);
    Messages_.Append_line(Tr("The resume file no longer fits the roll: its holes are shown undone "
                             "and nothing is punched from it. Set the settings back, or open the "
                             "MIDI file to punch the whole roll"));
    Redessine(Contexte_vue_);
}

void Form1::Ouvre_midi_Click() {
    if (Accepte(Command::Open))
        Loop_.Spawn(Ouvre_piece(), [this] { Show_state(); });
}

void Form1::Punch_button_Click(std::function<void()> fini) {
    if (Accepte(Command::Punch))
        Spawn(Punch_.Punch_button_Click(), std::move(fini));
}

void Form1::Pause_button_Click() {
    if (Accepte(Command::Pause))
        Punch_.Pause_button_Click();
}

Task<void> Form1::Ouvre_piece() {
    Controls_.Punch_button_caption = "Punch";
    Opened_.Piece.Marque_debut = 0;
    Opened_.Piece.Marque_fin = Marque_fin_unset;
    Choix_morceau choix;
    {
        const State_held dialog_up(Choix_en_cours_); // the state says a dialog is up
        choix = co_await Choisit_morceau(Opened_.Piece, Loop_, Platform_.Boxes, Opened_.Dialog,
                                         Messages_, Platform_.Locale.Decimal_separator(),
                                         Dossier_documents_);
    }
    if (choix != Choix_morceau::Choisi)
        co_return;
    Opened_.Piece.Longueur_nom =
        static_cast<int16_t>(std::min<size_t>(Opened_.Piece.Fichier_midi.size(), 32767));
    Regeneration_.Merge(Mode_generation::Complet); // the opening generates with every edit made
    Platform_.Pointer.Show_busy();
    Controls_.Punched_file = Opened_.Piece.Fichier_midi;
    Opened_.Prepare_piece(Generation_services(), Platform_.Pointer);
    Focus_roll_picture();
    Platform_.Pointer.Show_default();
    Set_scroll(Contexte_vue_, 0);
}

// A board plugged in during the upload must not have its port opened under avrdude.
Task<void> Form1::Upload_sans_arrivees(Image_firmware image, std::string vitesse) {
    auto arrival = std::exchange(Platform_.Notifier.On_arrival, nullptr);
    // Named, not a braced temporary in the co_await: GCC 12 frees those too early.
    const Upload_platform platform{Platform_.Processes, Loop_, Messages_, Platform_.Boxes,
                                   Platform_.Pointer};
    co_await tamvik::Flashe_grbl(Link_, platform, std::move(image), std::move(vitesse),
                                 Dossier_temp() + Nom_script, Upload_en_cours_);
    Platform_.Notifier.On_arrival = std::move(arrival);
}

void Form1::Prog_carte_Click(const Carte_upload &carte, std::function<void()> fini) {
    if (!Accepte(Command::Upload)) // the entries are greyed then; a shortcut is refused
        return;
    Loop_.Spawn(Upload_choisi(carte.Vitesse), std::move(fini));
}

Task<void> Form1::Upload_choisi(std::string vitesse) {
    std::optional<Image_firmware> image = Cherche_image(Program_data_folders(Dossier_programme_));
    if (!image) {
        const State_held dialog_up(Choix_en_cours_);
        image = co_await Choisit_image(Loop_, Platform_.Boxes);
    }
    if (!image) {
        Messages_.Append_line(Fill(Tr("No firmware image chosen; the Grbl 1.1 image belongs in %1"),
                                   Dossier_programme_ + Image_relative));
        co_return;
    }
    co_await Upload_sans_arrivees(std::move(*image), std::move(vitesse));
}

Preview_context Form1::Contexte_lecture() {
    return Preview_context{Lecture_,
                           Platform_.Midi.Output(Sortie_midi_),
                           Opened_.Generation.Liste_play,
                           Opened_.Generation.Parametres,
                           Contexte_vue_,
                           Lecture_en_cours_};
}

void Form1::Play_morceau_Click() {
    if (!Accepte(Command::Play))
        return; // a job's roll view follows the job, not the music
    Preview_context context = Contexte_lecture();
    tamvik::Play_morceau_Click(context, [this] { Show_state(); });
}

void Form1::Stop_button_Click() {
    if (!Accepte(Command::Stop))
        return;
    if (Lecture_.Timer2_enabled) {
        Preview_context context = Contexte_lecture();
        Arret_lecture_Click(context);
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
        return Punch_.Occupe() || Punch_.Arret_en_cours();
    }
}

void Form1::Stop_before_quit(std::function<void()> done) {
    if (State() != Program_state::Uploading && !Job_.Fin_demandee)
        Punch_.Stop_button_Click();
    Loop_.Spawn(
        [](Form1 &form) -> Task<void> {
            co_await form.Loop_.Until([&form] { return !form.Quit_needs_stop(); });
        }(*this),
        std::move(done));
}

void Form1::Marque_plis_Click() {
    if (Accepte(Command::Live_folds))
        Plis_.Marque_plis_Click();
}

void Form1::mode_simu_Click() {
    if (Accepte(Command::Simulate))
        Punch_.mode_simu_Click();
}

bool Form1::AdressePort_Change(const std::string &text, std::function<void()> fini) {
    const Port_choice choice = Choose_port(text);
    if (choice.Kind != Port_kind::Number)
        return false;
    if (Accepte(Command::Port))
        Spawn(Link_.Change_AdressePort(choice.Text), std::move(fini));
    return true;
}

void Form1::AdressePort_Entered(const std::string &text, std::function<void()> fini) {
    if (Accepte(Command::Port))
        Spawn(Link_.Port_field_entered(text), std::move(fini));
}

void Form1::Search_ports_Click(std::function<void()> fini) {
    if (!Accepte(Command::Port))
        return;
    Link_.Oublie_refus();
    Spawn(Link_.Search_ports(), std::move(fini));
}

void Form1::Console_mouse_down(const std::string &text, int button) {
    Link_status_.Console_text = text;
    Console_grbl_.Console_mouse_down(button);
}

void Form1::Console_key_press(int character) {
    if (Accepte(Command::Console))
        Console_grbl_.Console_key_press(character);
}

std::string Form1::Console_text_change(const std::string &edited) {
    return Accepte(Command::Console) ? Console_grbl_.Console_text_change(edited)
                                     : Link_status_.Console_text;
}

void Form1::Choisit_sortie_midi(const std::string &id) {
    if (id == Sortie_midi_ || !Accepte(Command::Midi_output))
        return;
    Platform_.Midi.Output(Sortie_midi_).Close();
    Sortie_midi_ = id;
}

void Form1::Lit_dossier_documents() {
    Dossier_documents_ = Platform_.Documents.Path();
    // The program's own folders: without them every G-code write would fail.
    for (const std::string &folder : {Dossier_temp(), Dossier_instruments()})
        if (!Platform_.Documents.Ensure_folder(folder))
            Messages_.Append_line(Fill(Tr("Cannot create the folder %1"), folder));
}

void Form1::Applique_standard() {
    tamvik::Applique_standard(Dossier_instruments(), Opened_.Dialog, Opened_.Record, Opened_.Scale,
                              Messages_, Platform_.Locale.Decimal_separator());
    Setting_edited(Mode_generation::Complet); // the tracks of the roll may have changed
}

void Form1::Param_perf_Click() {
    if (!Dialogue_ferme_)
        return;
    Dialogue_ferme_ = false;
    Lit_dossier_documents();
    Opened_.Dialog.Form_Load(list_std_perso(Dossier_instruments()));
}

std::string Form1::Genere_pliage_Click(const Champs_pliage &champs) {
    const Pliage_result result =
        Genere_pliage(champs, Opened_.Record, Opened_.Scale, Dossier_temp(), Messages_);
    return result.Ok ? result.Chemin : std::string();
}

void Form1::Envoie_pliage_Click(const std::string &path, std::function<void()> fini) {
    if (Accepte(Command::Punch))
        Spawn(Punch_.Send_gcode_file(path), std::move(fini));
}

bool Form1::fich_GC_pliage_Click() {
    if (!Accepte(Command::Export))
        return false;
    const std::string refus = Refus_pliage(Opened_.Record, Platform_.Locale.Decimal_separator());
    if (!refus.empty())
        Platform_.Boxes.Message_box(refus);
    return refus.empty();
}

void Form1::Form_Load() {
    // The stored port number; the board is asked once the window is shown.
    if (auto port = Load_port(Platform_.Store))
        Opened_.Record.AdressePort = *port;
    Lit_dossier_documents();
    Opened_.Dialog.Form_Load(list_std_perso(Dossier_instruments()));
    Charge_reglages(Platform_.Store, Opened_.Dialog, Opened_.Record,
                    [this] { Applique_standard(); });
    // No piece yet: stores the layout parameters the search uses.
    Genere_gcode(Mode_generation::Garde_trous);
    if (const std::string problem = Platform_.Store.Problem(); !problem.empty())
        Messages_.Append_line(problem);
    Redessine(Contexte_vue_); // five empty strips in the background colour, at zoom 3
    if (auto sortie = Load_sortie_midi(Platform_.Store))
        Sortie_midi_ = *sortie;
    Demarrage_fini_ = true;
    Remplit_commentaires(Link_status_.Liste_commentaires_grbl);
}

Task<void> Form1::Demarrage_machine() {
    if (std::exchange(Demarrage_lance_, true))
        co_return;
    Platform_.Pointer.Show_busy();
    co_await Link_.AdressePort_Change(); // the stored port opened and Grbl detected
    co_await Link_.Ouvre_et_detecte();
    if (!Platform_.Port.Is_open())
        co_await Link_.Search_ports();
    Platform_.Pointer.Show_default();
    Machine_demarree_ = true;
}

void Form1::quitter_Click() {
    if (Arret_fait_)
        return;
    Arret_fait_ = true;
    Save_settings(Platform_.Store, Opened_.Record, Opened_.Dialog, Opened_.Scale.Standard_KW);
    Save_sortie_midi(Platform_.Store, Sortie_midi_);
    Preview_context lecture = Contexte_lecture();
    Arret_lecture_Click(lecture); // a playback under way ends with the program, not after it
    Ferme_midi(lecture);
    if (Platform_.Port.Is_open())
        Platform_.Port.Close();
    Platform_.Terminator.Terminate_other_copies();
}

void Form1::Open_maker_page() {
    if (!Platform_.Web_browser.Open_url(Maker_web_page))
        Messages_.Append_line(
            Fill(Tr("No web browser could be started; the maker's page is %1"), Maker_web_page));
}

} // namespace tamvik
