#include "machine/Compte_reponses.h"

#include "machine/Grbl_codes.h"

#include <cstdlib>

namespace tamvik {

namespace {
constexpr size_t Longueur_ligne_max = 1024; // longer without a line end: noise, dropped
}

void Compte_reponses::Lit(std::string_view chunk) {
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        Reste += chunk.substr(0, end);
        if (end == std::string_view::npos) {
            if (Reste.size() > Longueur_ligne_max)
                Reste.clear();
            return;
        }
        chunk.remove_prefix(end + 1);
        const Reponse_grbl_lue reply = Lit_reponse(Reste);
        if (Reste.starts_with('<')) { // a status report: its state ends at the first '|' or '>'
            ++Rapports;
            Etat = Reste.substr(1, Reste.find_first_of("|>") - 1);
            const size_t bf = Reste.find("|Bf:");
            Planner_libre = bf == std::string::npos ? -1 : std::atoi(Reste.c_str() + bf + 4);
            Repondues_rapport = Repondues;
        }
        Reste.clear();
        switch (reply.Genre) {
        case Genre_reponse::Ok:
        case Genre_reponse::Erreur:
            // A reply with no line waiting (the lone CR of the detection) answers nothing.
            if (Repondues < Lignes_ecrites) {
                ++Repondues;
                if (reply.Genre == Genre_reponse::Erreur) {
                    Ligne_rejetee = Repondues;
                    Code_rejet = reply.Code;
                }
            }
            break;
        case Genre_reponse::Alarme:
            ++Alarmes;
            Derniere_alarme = reply.Code;
            break;
        case Genre_reponse::Banniere:
            ++Bannieres;
            Repondues = Lignes_ecrites;
            break;
        case Genre_reponse::Autre:
            break;
        }
    }
}

} // namespace tamvik
