#include "app/Form1.h"

#include "app/Program_state.h"
#include "common/Waits.h"
#include "common/Program_data.h"
#include "firmware/Flashe_grbl.h"
#include "layout/Fichier_pliage.h"
#include "layout/Verifie_reglages.h"
#include "opening/Choisit_morceau.h"
#include "machine/Grbl_comments.h"
#include "preview/Midi_choice.h"
#include "scales/Personal_scales.h"
#include "settings/Settings_io.h"
#include "view/Peint_trou_fait.h"

#include <utility>

namespace tamvik {

Form1::Form1(Form1_platform platform, std::string program_folder)
    : Platform(platform), Dossier_programme(std::move(program_folder) + "/"),
      Link(Link_status, Record,
           Link_platform{Platform.Port, Platform.Clock_, Loop, Messages, Platform.Pointer}),
      Console_grbl(Link, Record, Platform.Clock_, Loop, Messages),
      Contexte_vue{View,
                   Dessin,
                   Roll_sources{Generation.List_GC_Finale, Generation.Parametres, Record, Scale,
                                Piece, Job.Punch_en_cours, Job.Index_fait},
                   Piece,
                   Job.Job_actif,
                   Lecture_en_cours,
                   Platform.Locale,
                   Messages,
                   Platform.Clock_,
                   Loop,
                   Roll_view_hooks{[this] { Genere_gcode(Mode_generation::Garde_ordre); }, {}, {}}},
      Punch(Job, Link,
              Job_sources{Piece, Generation, Record, Scale, Controls.Punch_button_caption},
              Job_platform{Platform.Clock_, Loop, Messages, Platform.Gauge, Platform.Boxes,
                           Platform.Store, Platform.Locale},
              Travail_hooks()),
      Plis(Job, Link, Record, Generation, Controls.Punch_button_caption, Platform.Boxes, Messages,
           Platform.Locale) {
    Link.Listen_to(Platform.Notifier);
}

bool Form1::Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus) {
    // Letters and arrows typed into a text field are its own: "G1 X10" must not zoom.
    if (text_field_has_focus && !(Shift & Bit_alt))
        return false;
    if (!text_field_has_focus && Focus_roll_picture)
        Focus_roll_picture();
    if (Shift & Bit_alt) {
        if (!Console::Touche_machine(KeyCode) || Accepte(Command::Machine_keys))
            Console_grbl.Alt_key(KeyCode);
    }
    else if (KeyCode == Touche_P)
        Play_morceau_Click();
    else
        View_key(Contexte_vue, KeyCode);
    return true;
}

Job_hooks Form1::Travail_hooks() {
    Job_hooks hooks;
    hooks.Ouvre_midi_Click = [this] { Ouvre_piece(); };
    hooks.Debut_vue = [this] { Debut_job_vue(Contexte_vue); };
    hooks.Peint_trou_fait = [this](int32_t, const Final_hole &hole) { Peint_trou_fait(Contexte_vue, hole); };
    hooks.Plis_direct = [this] { return Pendant_plis(Plis.Plis_direct()); };
    hooks.Plis_arriere = [this] { return Pendant_plis(Plis.Plis_arriere()); };
    return hooks;
}

Task<Fin_job> Form1::Pendant_plis(Task<Fin_job> plis) {
    Plis_en_cours = true;
    const Fin_job fin = co_await plis;
    Plis_en_cours = false;
    co_return fin;
}

Program_activity Form1::Activity() const {
    Program_activity a;
    a.Uploading = Upload_en_cours;
    a.Opening = Choix_en_cours;
    a.Job_running = Job.Job_actif || Job.Punch_en_cours;
    a.Stop_requested = Job.Fin_demandee;
    a.Pause_requested = Job.Pause_demandee;
    a.Folding = Plis_en_cours;
    a.Playing = Lecture_en_cours;
    a.Connecting = Link.Detecting();
    return a;
}

bool Form1::Accepte(Command command) {
    const Program_state state = State();
    if (Allows(state, command))
        return true;
    Messages.Append_line(Refusal(state, command));
    return false;
}

void Form1::Apres_generation(Mode_generation) {
    Redessine(Contexte_vue);
    Scroll_changed(Contexte_vue);
}

Form2_hooks Form1::Dialog_hooks() {
    Form2_hooks hooks;
    hooks.Standard_picked = [this] { Applique_standard(); };
    hooks.Roll_setting_changed = [this] { Setting_edited(Mode_generation::Complet); };
    hooks.Fourchette_changed = [this] { Setting_edited(Mode_generation::Garde_trous); };
    return hooks;
}

Piece_services Form1::Generation_services() {
    return Piece_services{Messages, Platform.Gauge, Platform.Locale, Dossier_temp(),
                          [this](Mode_generation mode) { Apres_generation(mode); }};
}

void Form1::Setting_edited(Mode_generation mode) {
    if (!Demarrage_fini)
        return; // the stored settings being loaded: Form_Load generates after them
    if (!Roll_change_allowed() && !Regeneration.Pending())
        Messages.Append_line("Settings changed while a punch job or a playback runs: the roll will be "
                             "generated again when it ends");
    Roll_edited(mode);
}

void Form1::Roll_edited(Mode_generation mode) {
    // The file on disk stays, but it no longer matches the settings: nothing may send it.
    // Without a piece there is no roll (Punch may be the fold marks' button).
    if (Piece.Longueur_nom != 0) {
        Generation.Punch_button_enabled = false;
        Generation.Fichier_gcode.clear();
    }
    Regeneration.Ask(mode);
}

void Form1::Generation_after_edits(Mode_generation mode) {
    if (Genere_gcode(mode).Code == Code_generation::Sans_piece)
        if (const auto refus = Verifie_reglages(Record, Scale))
            Messages.Append_line(refus->Message + "; no roll can be generated with it");
    if (Show_state)
        Show_state();
}

Generation_result Form1::Genere_gcode(Mode_generation mode) {
    return Opened.Genere_gcode(Generation_services(), Regeneration.Merge(mode));
}

void Form1::Ouvre_midi_Click() {
    if (Accepte(Command::Open))
        Ouvre_piece();
}

void Form1::Punch_button_Click(std::function<void()> fini) {
    if (Accepte(Command::Punch))
        Spawn(Punch.Punch_button_Click(), std::move(fini));
}

void Form1::Pause_button_Click() {
    if (Accepte(Command::Pause))
        Punch.Pause_button_Click();
}

void Form1::Ouvre_piece() {
    Controls.Punch_button_caption = "Punch";
    Piece.Marque_debut = 0;
    Piece.Marque_fin = Marque_fin_unset;
    Choix_en_cours = true;
    const Choix_morceau choix = Choisit_morceau(Piece, Platform.Boxes, Dialogue, Messages,
                                                Platform.Locale.Decimal_separator(), Dossier_documents);
    Choix_en_cours = false;
    if (choix != Choix_morceau::Choisi)
        return;
    Piece.Longueur_nom = static_cast<int16_t>(std::min<size_t>(Piece.Fichier_midi.size(), 32767));
    Regeneration.Merge(Mode_generation::Complet); // the opening generates with every edit made
    Platform.Pointer.Show_busy();
    Controls.Punched_file = Piece.Fichier_midi;
    Opened.Prepare_piece(Generation_services(), Platform.Pointer);
    if (Focus_roll_picture)
        Focus_roll_picture();
    Platform.Pointer.Show_default();
    Set_scroll(Contexte_vue, 0);
}

namespace {

// The upload with the notifier's arrivals unheard: a board plugged in meanwhile must not
// have its port opened under avrdude.
Task<void> Upload_sans_arrivees(Form1 &form, Image_firmware image, std::string vitesse) {
    auto arrival = std::exchange(form.Platform.Notifier.On_arrival, nullptr);
    // Named, not a braced temporary in the co_await: GCC 12 frees those too early.
    const Upload_platform platform{form.Platform.Processes, form.Loop, form.Messages,
                                   form.Platform.Boxes, form.Platform.Pointer};
    co_await tamvik::Flashe_grbl(form.Link, platform, std::move(image), std::move(vitesse),
                                 form.Dossier_temp() + Nom_script, form.Upload_en_cours);
    form.Platform.Notifier.On_arrival = std::move(arrival);
}

} // namespace

void Form1::Prog_carte_Click(const Carte_upload &carte, std::function<void()> fini) {
    if (!Accepte(Command::Upload)) // the entries are greyed then; a shortcut is refused
        return;
    std::optional<Image_firmware> image = Cherche_image(Program_data_folders(Dossier_programme));
    if (!image)
        image = Choisit_image(Platform.Boxes);
    if (!image) {
        Messages.Append_line(std::string("No firmware image chosen; the Grbl 1.1 image belongs in ") +
                             Dossier_programme + Image_relative);
        return;
    }
    Loop.Spawn(Upload_sans_arrivees(*this, std::move(*image), carte.Vitesse), std::move(fini));
}

Preview_context Form1::Contexte_lecture() {
    return Preview_context{Lecture,     Platform.Midi.Output(Sortie_midi), Generation.Liste_play,
                           Generation.Parametres, Contexte_vue, Lecture_en_cours};
}

void Form1::Play_morceau_Click() {
    if (!Accepte(Command::Play))
        return; // a job's roll view follows the job, not the music
    Preview_context context = Contexte_lecture();
    tamvik::Play_morceau_Click(context, [this] {
        if (Show_state)
            Show_state();
    });
}

void Form1::Stop_button_Click() {
    if (!Accepte(Command::Stop))
        return;
    if (Lecture.Timer2_enabled) {
        Preview_context context = Contexte_lecture();
        Arret_lecture_Click(context);
        return;
    }
    Punch.Stop_button_Click();
}

void Form1::Choisit_sortie_midi(const std::string &id) {
    if (Lecture_en_cours || id == Sortie_midi)
        return;
    Platform.Midi.Output(Sortie_midi).Close();
    Sortie_midi = id;
}

void Form1::Lit_dossier_documents() {
    Dossier_documents = Platform.Documents.Path();
    // The program's own folders: without them every G-code write would fail.
    for (const std::string &folder : {Dossier_temp(), Dossier_instruments()})
        if (!Platform.Documents.Ensure_folder(folder))
            Messages.Append_line("Cannot create the folder " + folder);
}

void Form1::Applique_standard() {
    tamvik::Applique_standard(Dossier_instruments(), Dialogue, Record, Scale, Messages,
                              Platform.Locale.Decimal_separator());
    Setting_edited(Mode_generation::Complet); // the tracks of the roll may have changed
}

void Form1::Param_perf_Click() {
    if (!Dialogue_ferme)
        return;
    Dialogue_ferme = false;
    Lit_dossier_documents();
    Dialogue.Form_Load(list_std_perso(Dossier_instruments()));
}

bool Form1::fich_GC_pliage_Click() {
    if (!Accepte(Command::Export))
        return false;
    const std::string refus = Refus_pliage(Record, Platform.Locale.Decimal_separator());
    if (!refus.empty())
        Platform.Boxes.Message_box(refus);
    return refus.empty();
}

void Form1::Form_Load() {
    // The stored port number; the board is asked once the window is shown.
    if (auto port = Load_port(Platform.Store))
        Record.AdressePort = *port;
    Lit_dossier_documents();
    Dialogue.Form_Load(list_std_perso(Dossier_instruments()));
    Charge_reglages(Platform.Store, Dialogue, Record, [this] { Applique_standard(); });
    // No piece yet: stores the layout parameters the search uses.
    Genere_gcode(Mode_generation::Garde_trous);
    if (const std::string problem = Platform.Store.Problem(); !problem.empty())
        Messages.Append_line(problem);
    Redessine(Contexte_vue); // five empty strips in the background colour, at zoom 3
    if (auto sortie = Load_sortie_midi(Platform.Store))
        Sortie_midi = *sortie;
    Demarrage_fini = true;
    Remplit_commentaires(Link_status.Liste_commentaires_grbl);
}

Task<void> Form1::Demarrage_machine() {
    if (std::exchange(Demarrage_lance_, true))
        co_return;
    Platform.Pointer.Show_busy();
    co_await Link.AdressePort_Change(); // the stored port opened and Grbl detected
    co_await Link.Ouvre_et_detecte();
    if (!Platform.Port.Is_open())
        co_await Link.Search_ports();
    Platform.Pointer.Show_default();
    Machine_demarree = true;
}

void Form1::quitter_Click() {
    if (Arret_fait)
        return;
    Arret_fait = true;
    Save_settings(Platform.Store, Record, Dialogue, Scale.Standard_KW);
    Save_sortie_midi(Platform.Store, Sortie_midi);
    Preview_context lecture = Contexte_lecture();
    Arret_lecture_Click(lecture); // a playback under way ends with the program, not after it
    Ferme_midi(lecture);
    if (Platform.Port.Is_open())
        Platform.Port.Close();
    Platform.Terminator.Terminate_other_copies();
}

void Form1::Open_maker_page() {
    if (!Platform.Web_browser.Open_url(Maker_web_page))
        Messages.Append_line(std::string("No web browser could be started; the maker's page is ") +
                             Maker_web_page);
}

} // namespace tamvik
