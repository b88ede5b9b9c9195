/*
 * Cuts the bytes read from the port into whole reply lines and keeps the counters that pair Grbl's
 * answers with the lines written. The start of a line cut off by the end of a chunk waits in Reste
 * for the next call. Each completed line that is not blank is classified, updates the counters or
 * the machine state, and only then goes to the callback, which so sees the new state.
 */
#include "machine/Compte_reponses.h"

#include <utility>

namespace tamvik {

namespace {
constexpr size_t Longueur_ligne_max = 1024; // longer without a line end: noise, dropped
}

void Compte_reponses::Lit(std::string_view chunk,
                          const std::function<void(const Ligne_grbl &)> &prend) {
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        // With no line feed, the whole chunk is kept: "o", then "k\r\n", make one "ok".
        Reste += chunk.substr(0, end);
        if (end == std::string_view::npos) {
            if (Reste.size() > Longueur_ligne_max)
                Reste.clear();
            return;
        }
        chunk.remove_prefix(end + 1);
        while (!Reste.empty() && Reste.back() == '\r')
            Reste.pop_back();
        // Cleared before the blank-line test, so even an empty line uses the mark up.
        const bool avant_remise = std::exchange(Reste_avant_remise, false);
        if (Reste.empty())
            continue; // the blank line before a banner
        Ligne_grbl ligne{std::move(Reste), Genre_reponse::Autre, 0, 0, false};
        Reste.clear();
        const Reponse_grbl_lue reply = Lit_reponse(ligne.Texte);
        ligne.Genre = reply.Genre;
        ligne.Code = reply.Code;
        const int64_t en_attente = Repondues < Lignes_ecrites ? Repondues + 1 : 0;
        if (ligne.Texte.starts_with('<')) {
            ligne.Rapport = true;
            ++Rapports;
            Machine.Read_report(ligne.Texte);
            Dernier_rapport = ligne.Texte;
            Rapports_en_mouvement += Machine.State == "Run";
            Etat = Machine.State_text();
            Planner_libre = Machine.Planner_free;
            Repondues_rapport = Repondues;
        } else {
            switch (reply.Genre) {
            case Genre_reponse::Ok:
            case Genre_reponse::Erreur:
                // A reply with no line waiting (the lone CR of the detection) answers nothing.
                if (en_attente > 0) {
                    ligne.Ligne = ++Repondues;
                    if (reply.Genre == Genre_reponse::Erreur) {
                        Ligne_rejetee = Repondues;
                        Code_rejet = reply.Code;
                    }
                }
                break;
            case Genre_reponse::Alarme:
                ++Alarmes;
                Machine.Last_alarm = Derniere_alarme = reply.Code;
                Machine.State = "Alarm"; // Grbl is locked from here, before it next reports
                Machine.Substate = -1;
                break;
            case Genre_reponse::Banniere:
                if (avant_remise)
                    break; // printed by the Grbl before the reset: not its restart
                ++Bannieres;
                // The reset dropped the waiting lines, so they count as answered; otherwise the
                // next "ok" would go to one of them.
                Repondues = Lignes_ecrites;
                break;
            case Genre_reponse::Autre:
                if (ligne.Texte.starts_with("[MSG:"))
                    Machine.Last_message = ligne.Texte.substr(5, ligne.Texte.size() - 6);
                // Such text belongs to the waiting line but does not answer it, so the count
                // stays.
                ligne.Ligne = en_attente;
                break;
            }
        }
        if (prend)
            prend(ligne);
    }
}

} // namespace tamvik
