#include "machine/Framing.h"

#include "common/Atomic_file.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "machine/Lignes_job.h"

#include <algorithm>
#include <limits>

namespace tamvik {

namespace {

bool Est_mouvement(const std::string &ligne) {
    return ligne.starts_with("G0") || ligne.starts_with("G1");
}

bool Allume_outil(const std::string &ligne) {
    return ligne.starts_with("M3") || ligne.starts_with("M4");
}

} // namespace

std::vector<std::string> Lignes_cadrage(const std::vector<std::string> &lignes,
                                        std::optional<int> puissance, double avance) {
    std::vector<std::string> sortie;
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    double x0 = 0, y0 = 0; // where the origin line puts the head
    bool mouvement = false;
    for (const std::string &ligne : lignes) {
        if (!mouvement && !Est_mouvement(ligne)) {
            if (Est_origine(ligne)) {
                x0 = Valeur_axe(ligne, 'X').value_or(0);
                y0 = Valeur_axe(ligne, 'Y').value_or(0);
            }
            if (!Allume_outil(ligne) && !ligne.starts_with(';'))
                sortie.push_back(ligne); // the header: homing and origin, never the tool on
            continue;
        }
        if (!Est_mouvement(ligne))
            continue;
        mouvement = true;
        if (const auto x = Valeur_axe(ligne, 'X')) {
            x1 = std::min(x1, *x);
            x2 = std::max(x2, *x);
        }
        if (const auto y = Valeur_axe(ligne, 'Y')) {
            y1 = std::min(y1, *y);
            y2 = std::max(y2, *y);
        }
    }
    if (!mouvement || !(x1 <= x2) || !(y1 <= y2))
        return {};
    const auto point = [](const char *code, double x, double y) {
        return std::string(code) + " X" + Coordinate_text(x) + " Y" + Coordinate_text(y);
    };
    sortie.push_back(point("G0", x1, y1));
    const char *trace = puissance ? "G1" : "G0";
    if (puissance)
        sortie.push_back("M3 S" + Coordinate_text(*puissance));
    const double coins[4][2] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int k = 0; k < 4; ++k)
        sortie.push_back(point(trace, coins[k][0], coins[k][1]) +
                         (puissance && k == 0 ? " F" + Coordinate_text(avance) : ""));
    sortie.push_back(point("G0", x0, y0) + " M5 S0"); // back where it started, the tool off
    return sortie;
}

std::string Ecrit_cadrage(const std::string &gcode, const std::string &cadrage,
                          std::optional<int> puissance, double avance) {
    std::vector<std::string> lignes;
    if (!Lit_fichier_gcode(gcode, lignes))
        return Fill(Tr("the G-code file %1 cannot be read"), gcode);
    const std::vector<std::string> cadre = Lignes_cadrage(lignes, puissance, avance);
    if (cadre.empty())
        return Tr("the roll has no move to frame");
    std::string texte;
    for (const std::string &ligne : cadre)
        texte += ligne + "\r\n";
    return Write_file_atomically(cadrage, texte, Durability::Regenerable);
}

} // namespace tamvik
