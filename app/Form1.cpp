#include "app/Form1.h"

#include "settings/Settings_io.h"

namespace tamvik {

Form1::Form1(Form1_platform platform, std::string program_folder)
    : Platform(platform), Dialogue(Record, Dialog_hooks()),
      Dossier_programme(std::move(program_folder) + "/") {}

Form2_hooks Form1::Dialog_hooks() {
    Form2_hooks hooks;
    hooks.Standard_picked = [this] { Applique_standard(); };
    return hooks;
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
    if (auto port = Load_port(Platform.Store))
        Record.AdressePort = *port;
    Dialogue.Form_Load({});
    Load_settings_before_scale(Platform.Store, Dialogue, Record);
    Lit_dossier_documents();
    Applique_standard();
    Load_settings_after_scale(Platform.Store, Dialogue, Record);
    if (const std::string problem = Platform.Store.Problem(); !problem.empty())
        Messages.Append_line(problem);
    Demarrage_fini = true;
}

void Form1::quitter_Click() {
    if (Arret_fait)
        return;
    Arret_fait = true;
    Save_settings(Platform.Store, Record, Dialogue, Echelle.Standard_KW);
    Platform.Terminator.Terminate_other_copies();
}

void Form1::Label7_Click() {
    if (!Platform.Navigateur.Open_url(Maker_web_page))
        Messages.Append_line(std::string("No web browser could be started; the maker's page is ") +
                             Maker_web_page);
}

} // namespace tamvik
