// The count of Grbl's replies against the lines written: Grbl answers every line with
// exactly one "ok" or "error:N", so a line is answered when the count reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamvik {

struct Compte_reponses {
    std::string Reste;          // the start of a reply line not yet ended
    int64_t Lignes_ecrites = 0; // lines written with their CR, numbered from 1
    int64_t Repondues = 0;      // how many of them Grbl has answered
    int64_t Alarmes = 0;        // "ALARM:N" lines seen
    int Derniere_alarme = 0;    // N of the last of them
    int64_t Bannieres = 0;      // banners seen: Grbl was reset and forgot its queue
    int64_t Ligne_rejetee = 0;  // number of the last line answered by "error:N"
    int Code_rejet = 0;         // its N
    int64_t Rapports = 0;       // status reports ("<Idle|...>") seen
    std::string Etat;           // the machine state of the last one: "Idle", "Run", "Hold:0"...
    int Planner_libre = -1;     // its "Bf:" planner blocks free; -1 when it has none ($10)
    int64_t Repondues_rapport = 0; // lines answered when it came

    // Counts the reply lines that the chunk completes. Called for every chunk read.
    void Lit(std::string_view chunk);
    // A line was written: its number. Called by the link's line writer.
    int64_t Ecrite() { return ++Lignes_ecrites; }
    // Ctrl-X: Grbl forgets the lines it had not answered yet.
    void Remise_a_zero() {
        Repondues = Lignes_ecrites;
        Reste.clear();
    }
};

} // namespace tamvik
