#include "firmware/Flashe_grbl.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "firmware/Script_avrdude.h"

namespace tamvik {

namespace {

// Raised for as long as the upload holds the link down.
struct En_cours_guard {
    explicit En_cours_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~En_cours_guard() { Flag = false; }
    bool &Flag;
};

Resultat_upload Rapporte(const Issue_commande &issue, Message_sink &messages) {
    switch (issue.Lancement) {
    case Start_result::Not_found:
        messages.Append_line(Tr("avrdude was not found: install the Debian package avrdude "
                                "(sudo apt install avrdude)"));
        return Resultat_upload::Sans_avrdude;
    case Start_result::Failed:
        messages.Append_line(Fill(Tr("avrdude could not be started: %1"), issue.Erreur));
        return Resultat_upload::Non_lance;
    case Start_result::Started:
        break;
    }
    if (issue.Delai_depasse) {
        constexpr int minutes = Delai_avrdude_ms / 60000;
        messages.Append_line(Fill(
            Trn("Upload failed: avrdude did not finish within %1 minute and was stopped",
                "Upload failed: avrdude did not finish within %1 minutes and was stopped", minutes),
            Coordinate_text(minutes)));
        return Resultat_upload::Delai;
    }
    if (issue.Reussi()) {
        messages.Append_line(Tr(Message_upload_fini));
        return Resultat_upload::Termine;
    }
    messages.Append_line(Message_echec(issue.Fin));
    for (const std::string &line : issue.Dernieres_lignes)
        messages.Append_line("  " + line);
    return Resultat_upload::Echec;
}

} // namespace

std::string Message_echec(const Exit_status &fin) {
    if (fin.Crashed)
        return Tr("Upload failed (avrdude crashed)");
    // TRANSLATORS: %1 is avrdude's exit code
    return Fill(Tr("Upload failed (avrdude exit %1)"), Coordinate_text(fin.Code));
}

Task<Issue_upload> Flashe_grbl(Serial_link &link, Upload_platform p, Image_firmware image,
                               std::string vitesse, std::string script, bool &en_cours) {
    const Commande_upload commande{link.Port_device(), vitesse, image.Hex, image.Dossier_uploader};
    // Written before the question: it stays for the user to run by hand.
    if (const std::string problem = Ecrit_script(script, commande); !problem.empty())
        p.Messages.Append_line(Fill(Tr("Cannot write the uploader script: %1"), problem));
    Issue_upload upload;
    const std::string question = std::string(Tr(Question_upload)) + "\r\n";
    const bool oui = co_await Ask_yes_no(p.Loop, p.Boxes, question); // awaited apart
    if (!oui)
        co_return upload;
    if (!link.Port().Is_open()) {
        p.Boxes.Message_box(std::string(Tr(Message_mauvais_port)) + "\r\n");
        upload.Resultat = Resultat_upload::Mauvais_port;
        co_return upload;
    }
    En_cours_guard guard(en_cours);
    link.connexion_off();
    p.Messages.Append_line(Tr(Message_attente_upload));
    p.Pointer.Show_busy();
    co_await p.Loop.Sleep(200); // the port is let go before avrdude takes it
    // Named, not a braced temporary in the co_await: GCC 12 frees those too early.
    Commande avrdude{Programme_avrdude, Arguments_avrdude(commande), image.Dossier_uploader};
    const Issue_commande issue =
        co_await Execute_commande(p.Processes, p.Loop, std::move(avrdude), Delai_avrdude_ms,
                                  [&](std::string_view line) { p.Messages.Append_line(line); });
    upload.Resultat = Rapporte(issue, p.Messages);

    // The port opened again and the new Grbl detected.
    upload.Detection = co_await link.Ouvre_et_detecte();
    if (!upload.Detection) {
        p.Pointer.Show_default();
        p.Messages.Append_line(
            Fill(Tr("The port cannot be opened again: %1"), link.Port().Last_error()));
    }
    p.Messages.Append_line(Tr(Message_apres_upload));
    co_return upload;
}

} // namespace tamvik
