#include "firmware/Execute_commande.h"

namespace tamvik {

void Output_lines::Feed(std::string_view bytes, const std::function<void(std::string_view)> &ligne) {
    for (char c : bytes) {
        if (c == '\n' && After_cr_) {
            After_cr_ = false; // the LF of a CR LF
            continue;
        }
        After_cr_ = c == '\r';
        if (c == '\n' || c == '\r') {
            ligne(Partial_);
            Partial_.clear();
        } else {
            Partial_ += c;
        }
    }
}

void Output_lines::Finish(const std::function<void(std::string_view)> &ligne) {
    if (!Partial_.empty())
        ligne(Partial_);
    Partial_.clear();
    After_cr_ = false;
}

Issue_commande Execute_commande(Child_process &processus, Clock &horloge, Event_pump &pump,
                                const Commande &commande, int delai_ms,
                                const std::function<void(std::string_view)> &ligne, int pause_ms) {
    Issue_commande issue;
    issue.Lancement = processus.Start(commande.Programme, commande.Arguments, commande.Dossier);
    if (issue.Lancement != Start_result::Started) {
        issue.Erreur = processus.Error();
        return issue;
    }
    Output_lines lines;
    const auto shown = [&](std::string_view line) {
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            return;
        ligne(line);
        issue.Dernieres_lignes.emplace_back(line);
        if (issue.Dernieres_lignes.size() > Lignes_gardees)
            issue.Dernieres_lignes.pop_front();
    };
    const int32_t start_ms = horloge.Tick_ms();
    for (;;) {
        lines.Feed(processus.Read_output(), shown);
        if (!processus.Running())
            break;
        if (static_cast<int32_t>(static_cast<uint32_t>(horloge.Tick_ms()) -
                                 static_cast<uint32_t>(start_ms)) >= delai_ms) {
            processus.Kill();
            issue.Delai_depasse = true;
            break;
        }
        horloge.Sleep_ms(pause_ms);
        pump.Process_events();
    }
    lines.Feed(processus.Read_output(), shown);
    lines.Finish(shown);
    issue.Fin = processus.Status();
    return issue;
}

} // namespace tamvik
