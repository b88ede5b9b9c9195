#include "app/Form1.h"

#include "app/Charge_reglages.h"
#include "opening/Choisit_morceau.h"
#include "opening/Prepare_piece.h"
#include "machine/Grbl_comments.h"
#include "settings/Settings_io.h"
#include "view/Dessine_carton.h"

namespace tamvik {

Form1::Form1(Form1_platform platform, std::string program_folder)
    : Platform(platform), Dialogue(Record, Dialog_hooks()),
      Dossier_programme(std::move(program_folder) + "/"),
      Link(Lien, Record,
           Link_platform{Platform.Port, Platform.Horloge, Platform.Pump, Messages, Platform.Pointer}),
      Console_grbl(Link, Record, Platform.Boites, Platform.Horloge, Platform.Pump, Messages,
                   Key_hooks()),
      Contexte_vue{Vue,
                   Dessin,
                   Roll_sources{Generation.List_GC_Finale, Generation.Parametres, Record, Echelle,
                                Piece, Punch_en_cours, Index_fait},
                   Piece,
                   Job_actif,
                   Lecture_en_cours,
                   Generation.Zoom_max,
                   Messages,
                   Platform.Horloge,
                   Platform.Pump,
                   Roll_view_hooks{[this] { Genere_gcode(true, true); }, {}, {}}} {
    Link.Listen_to(Platform.Notifier);
}

Console_hooks Form1::Key_hooks() {
    Console_hooks hooks;
    hooks.zoom_moins_Click = [this] { zoom_moins_Click(Contexte_vue); };
    hooks.zoom_plus_Click = [this] { zoom_plus_Click(Contexte_vue); };
    hooks.zoom_defaut_Click = [this] { zoom_defaut_Click(Contexte_vue); };
    hooks.HScroll1_value = [this] { return static_cast<int>(Vue.HScroll1); };
    hooks.Set_HScroll1_value = [this](int value) { Change_HScroll1(Contexte_vue, value); };
    hooks.Focus_Picture1 = [this] {
        if (Focus_Picture1)
            Focus_Picture1();
    };
    return hooks;
}

void Form1::Apres_generation() {
    Redessine(Contexte_vue);
    HScroll1_Change(Contexte_vue);
    if (!Generation.Recherche_en_cours)
        if (const std::string end = Message_fin_vue(Vue); !end.empty())
            Messages.Append_line(end);
}

Form2_hooks Form1::Dialog_hooks() {
    Form2_hooks hooks;
    hooks.Standard_picked = [this] { Applique_standard(); };
    hooks.Layout_setting_changed = [this] {
        if (Demarrage_fini)
            Genere_gcode(false, false);
    };
    hooks.Fourchette_changed = [this] { Genere_gcode(true, false); };
    hooks.Search_running = [this] { return Generation.Recherche_en_cours; };
    return hooks;
}

Generation_context Form1::Contexte_generation() {
    return Generation_context{Record,          Echelle,        Piece,           Liste_tran,
                              Generation,      Messages,       Platform.Gauge,  Platform.Locale,
                              Platform.Pump,   Dossier_temp(), [this] { Apres_generation(); }};
}

Generation_result Form1::Genere_gcode(bool Sans_trace, bool Sans_optimisation) {
    Generation_context context = Contexte_generation();
    return tamvik::Genere_gcode(context, Sans_trace, Sans_optimisation);
}

void Form1::Ouvre_midi_Click() {
    Controls.Punch_button_caption = "Punch";
    Piece.Marque_debut = 0;
    Piece.Marque_fin = Marque_fin_unset;
    if (Choisit_morceau(Piece, Platform.Boites, Dialogue, Messages,
                        Platform.Locale.Decimal_separator(), Dossier_documents) != Choix_morceau::Choisi)
        return;
    Piece.Longueur_nom = static_cast<int16_t>(std::min<size_t>(Piece.Fichier_midi.size(), 32767));
    Platform.Pointer.Show_busy();
    Controls.Label4 = Piece.Fichier_midi;
    Generation_context context = Contexte_generation();
    Prepare_piece(context, Liste_tran, Dialogue, Platform.Pointer);
    if (Focus_Picture1)
        Focus_Picture1();
    Platform.Pointer.Show_default();
    Change_HScroll1(Contexte_vue, 0);
}

void Form1::Lit_dossier_documents() {
    Dossier_documents = Platform.Documents.Path();
    // The program's own folders: without them every G-code write would fail.
    for (const std::string &folder : {Dossier_temp(), Dossier_instruments()})
        if (!Platform.Documents.Ensure_folder(folder))
            Messages.Append_line("Cannot create the folder " + folder);
}

void Form1::Applique_standard() {
    // A personal scale file is read by the scale-file reader; without one the scale data
    // keep their initial values and no scale message is shown.
    Def_standard(Dialogue, Record, Echelle, Messages);
}

void Form1::Form_Load() {
    // The stored port number; the board is asked once the window is shown.
    if (auto port = Load_port(Platform.Store))
        Record.AdressePort = *port;
    Dialogue.Form_Load({});
    Lit_dossier_documents();
    Charge_reglages(Platform.Store, Dialogue, Record, [this] { Applique_standard(); });
    Genere_gcode(true, false); // no piece yet: stores the layout parameters the search uses
    if (const std::string problem = Platform.Store.Problem(); !problem.empty())
        Messages.Append_line(problem);
    Redessine(Contexte_vue); // five empty strips in the background colour, at zoom 3
    Demarrage_fini = true;
    Remplit_commentaires(Lien.Liste_commentaires_grbl);
}

void Form1::Demarrage_machine() {
    if (Machine_demarree)
        return;
    Platform.Pointer.Show_busy();
    Link.AdressePort_Change(); // the stored port opened and Grbl detected
    Link.Ouvre_et_detecte();
    if (!Platform.Port.Is_open())
        Link.Label3_Click();
    Platform.Pointer.Show_default();
    Machine_demarree = true;
}

void Form1::quitter_Click() {
    if (Arret_fait)
        return;
    Arret_fait = true;
    Save_settings(Platform.Store, Record, Dialogue, Echelle.Standard_KW);
    if (Platform.Port.Is_open())
        Platform.Port.Close();
    Platform.Terminator.Terminate_other_copies();
}

void Form1::Label7_Click() {
    if (!Platform.Navigateur.Open_url(Maker_web_page))
        Messages.Append_line(std::string("No web browser could be started; the maker's page is ") +
                             Maker_web_page);
}

} // namespace tamvik
