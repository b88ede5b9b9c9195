#include "export/Pages_roll.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "common/Translation.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr Paper Paper_table[] = {{"A4", 210.0, 297.0}, {"Letter", 215.9, 279.4}};

constexpr Colour Noir{0, 0, 0};
constexpr Colour Gris{150, 150, 150};
constexpr Colour Bleu{0, 0, 255};
constexpr Colour Rouge{220, 0, 0};

constexpr double Trait_bord = 0.3; // the roll's edges
constexpr double Trait_axe = 0.1;  // a track axis
constexpr double Trait_pli = 0.25; // a fold line
constexpr double Trait_repere = 0.2;
constexpr double Croix = 3.0;   // half the size of an overlap cross
constexpr double Regle = 100.0; // ruler length
constexpr double Points_titre = 10, Points_note = 7;

std::string Millimetres(double mm) {
    // TRANSLATORS: a length on the printed roll, in whole millimetres
    return Fill(Tr("%1 mm"), Fixed_pattern(mm, 1, 0, "."));
}

// A cross just outside each edge of the roll at Y: the marks of two pages meet on them.
void Reperes(const Page_layout &l, const Roll_geometry &roll, double y, Page_surface &s) {
    for (double x : {l.Gauche - Croix - 1, l.Gauche + roll.Largeur + Croix + 1}) {
        s.Line(x - Croix, y, x + Croix, y, Trait_repere, Rouge, Line_style::Solid);
        s.Line(x, y - Croix, x, y + Croix, Trait_repere, Rouge, Line_style::Solid);
    }
    s.Line(l.Gauche, y, l.Gauche + roll.Largeur, y, Trait_repere, Rouge, Line_style::Dotted);
}

} // namespace

std::span<const Paper> Papers() {
    return Paper_table;
}

const Paper *Find_paper(std::string_view name) {
    for (const Paper &paper : Paper_table)
        if (Same_ignoring_case(paper.Name, name))
            return &paper;
    return nullptr;
}

std::optional<Page_layout> Decoupe_pages(const Roll_geometry &roll, const Paper &paper,
                                         std::string &message) {
    if (!(roll.Longueur > 0) || !(roll.Largeur > 0)) {
        message = Tr("The roll has no hole on any track: nothing to print");
        return std::nullopt;
    }
    // Room for the crosses beside both edges.
    const double a_loger = roll.Largeur + 4 * Croix + 2;
    Page_layout l;
    if (a_loger <= paper.Largeur - 2 * Marge_page) {
        l.Largeur_page = paper.Largeur;
        l.Hauteur_page = paper.Hauteur;
    } else if (a_loger <= paper.Hauteur - 2 * Marge_page) {
        l.Largeur_page = paper.Hauteur;
        l.Hauteur_page = paper.Largeur;
    } else {
        // TRANSLATORS: %2 is the paper's name, A4 or Letter
        message = Fill(Tr("The roll is %1 wide: it does not fit across a %2 page"),
                       Millimetres(roll.Largeur), paper.Name);
        return std::nullopt;
    }
    l.Gauche = (l.Largeur_page - roll.Largeur) / 2;
    l.Haut = Marge_page + Bandeau_page;
    l.Longueur_utile = l.Hauteur_page - 2 * Marge_page - Bandeau_page - Pied_page;
    const double pas = l.Longueur_utile - Recouvrement_pages;
    for (double debut = 0;; debut += pas) {
        l.Debuts.push_back(debut);
        if (debut + l.Longueur_utile >= roll.Longueur)
            break;
    }
    return l;
}

void Dessine_page(const Roll_geometry &roll, const Page_layout &l, int page, Page_surface &s) {
    const auto index = static_cast<std::size_t>(page);
    const double debut = l.Debuts[index];
    const double fin = std::min(debut + l.Longueur_utile, roll.Longueur);
    const bool derniere = index + 1 == l.Debuts.size();
    auto y_page = [&](double y) { return l.Haut + (y - debut); };
    const double gauche = l.Gauche, droite = l.Gauche + roll.Largeur;

    s.Text(
        Marge_page, Marge_page + 4, Points_titre,
        roll.Titre + "    " +
            Fill(Tr("Page %1 of %2"), std::to_string(page + 1), std::to_string(l.Debuts.size())));
    s.Text(Marge_page, Marge_page + 9, Points_note,
           Fill(Tr("Print at 100 % (actual size). Roll from %1 to %2 of %3."), Millimetres(debut),
                Millimetres(fin), Millimetres(roll.Longueur)));

    s.Line(gauche, y_page(debut), gauche, y_page(fin), Trait_bord, Noir, Line_style::Solid);
    s.Line(droite, y_page(debut), droite, y_page(fin), Trait_bord, Noir, Line_style::Solid);
    if (page == 0)
        s.Line(gauche, y_page(0), droite, y_page(0), Trait_bord, Noir, Line_style::Solid);
    if (derniere)
        s.Line(gauche, y_page(fin), droite, y_page(fin), Trait_bord, Noir, Line_style::Solid);
    for (double x : roll.Axes)
        s.Line(gauche + x, y_page(debut), gauche + x, y_page(fin), Trait_axe, Gris,
               Line_style::Solid);
    // Each hole's part inside this page's stretch.
    for (const Rectangle_mm &r : roll.Trous_entiers) {
        const double y1 = std::max(r.Y1, debut), y2 = std::min(r.Y2, fin);
        if (y2 > y1)
            s.Filled_rectangle(gauche + r.X1, y_page(y1), gauche + r.X2, y_page(y2), Noir);
    }
    for (double y : roll.Plis)
        if (y >= debut && y <= fin) {
            s.Line(gauche, y_page(y), droite, y_page(y), Trait_pli, Bleu, Line_style::Dotted);
            // TRANSLATORS: beside a fold line on the printed roll
            s.Text(droite + 2 * Croix + 2, y_page(y) - 1, Points_note, Tr("fold"));
        }
    // Where the previous page ended and where the next one begins: tape the pages there.
    if (page > 0) {
        Reperes(l, roll, y_page(debut + Recouvrement_pages), s);
        s.Text(droite + 2 * Croix + 2, y_page(debut + Recouvrement_pages) + 3, Points_note,
               Fill(Tr("page %1 ends"), std::to_string(page)));
    }
    if (!derniere) {
        const double suivante = l.Debuts[index + 1];
        Reperes(l, roll, y_page(suivante), s);
        s.Text(droite + 2 * Croix + 2, y_page(suivante) - 1, Points_note,
               Fill(Tr("page %1 begins"), std::to_string(page + 2)));
    }

    // A ruler to check the print's scale.
    const double y_regle = l.Hauteur_page - Marge_page - 2;
    s.Line(Marge_page, y_regle, Marge_page + Regle, y_regle, Trait_repere, Noir, Line_style::Solid);
    for (int mm = 0; mm <= Regle; mm += 10)
        s.Line(Marge_page + mm, y_regle, Marge_page + mm, y_regle - (mm % 50 == 0 ? 3 : 1.5),
               Trait_repere, Noir, Line_style::Solid);
    s.Text(Marge_page + Regle + 3, y_regle, Points_note, Millimetres(Regle));
}

} // namespace tamvik
