#include "machine/Suivi_machine.h"

#include "machine/Lignes_job.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {
// Shorter moves are taken as moves of no length, which Grbl drops: counting a line as a
// block it is not would place the finished point too far.
constexpr double Longueur_nulle_mm = 0.05;
constexpr char Axes[3] = {'X', 'Y', 'Z'};
} // namespace

void Suivi_machine::Debut(const Compte_reponses &count) {
    *this = Suivi_machine{};
    Rapports_ = count.Rapports;
    Bannieres_ = count.Bannieres;
}

void Suivi_machine::Ecrite(int64_t numero, int32_t index, std::string_view line) {
    bool bloc = false;
    if (Est_prise_origine(line)) {
        std::fill(std::begin(Connue_), std::end(Connue_), false);
    } else if (Est_origine(line) || line.starts_with("G0") || line.starts_with("G1")) {
        const bool origine = Est_origine(line);
        bool inconnue = false;
        for (int a = 0; a < 3; ++a) {
            const auto value = Valeur_axe(line, Axes[a]);
            if (!value)
                continue;
            if (!Connue_[a])
                inconnue = true;
            else if (!origine && std::abs(*value - Position_[a]) >= Longueur_nulle_mm)
                bloc = true;
            Position_[a] = *value;
            Connue_[a] = true;
        }
        bloc = bloc && !inconnue; // from an unknown place the move may be of no length
    }
    Envoyees_.push_back({numero, index, bloc});
}

bool Suivi_machine::Rapport(const Compte_reponses &count) {
    if (count.Rapports == Rapports_)
        return false;
    Rapports_ = count.Rapports;
    if (count.Bannieres != Bannieres_ || count.Etat.empty() || count.Etat.starts_with("Alarm"))
        return false;
    Capacite_ = std::max(Capacite_, count.Planner_libre);
    const size_t repondues = static_cast<size_t>(
        std::upper_bound(Envoyees_.begin(), Envoyees_.end(), count.Repondues_rapport,
                         [](int64_t n, const Envoyee &e) { return n < e.Numero; }) -
        Envoyees_.begin());
    size_t finies;
    if (count.Etat == "Idle") {
        finies = repondues;
    } else if (count.Planner_libre >= 0) {
        // The blocks still planned, and the one the steppers may still be running.
        int tenus = Capacite_ - count.Planner_libre + 1;
        finies = repondues;
        while (finies > 0 && tenus > 0)
            if (Envoyees_[--finies].Bloc)
                --tenus;
    } else {
        return false;
    }
    if (finies <= Finies_)
        return false;
    Finies_ = finies;
    return true;
}

int32_t Suivi_machine::Premiere_non_finie(int32_t suivante) const {
    return Finies_ < Envoyees_.size() ? Envoyees_[Finies_].Index : suivante;
}

} // namespace tamvik
