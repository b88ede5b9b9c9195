#include "settings/Reglages_valeurs.h"

#include "common/Numbers.h"

#include <algorithm>
#include <charconv>

namespace tamvik {

Reglages_valeurs Lit_valeurs(const Reglages &r) {
    Reglages_valeurs v;
    v.Laser = r.Is_laser();
    v.AdressePort = Leading_number(r.AdressePort);
    v.VitesseF = Leading_number(r.VitesseF);
    v.OrigineX = Leading_number(r.OrigineX);
    v.VitesseF_poin = Leading_number(r.VitesseF_poin);
    v.OrigineX_poin = Leading_number(r.OrigineX_poin);
    v.Laser_power = Leading_number(r.Laser_power);
    v.Lgponts = Leading_number(r.Lgponts);
    v.Dist_ponts = Leading_number(r.Dist_ponts);
    v.Fourchette = Leading_number(r.Fourchette);
    v.L_poincon = Leading_number(r.L_poincon);
    v.Gen_entete = Leading_number(r.Gen_entete) == 1;
    v.Vitcarton = Leading_number(r.Vitcarton);
    v.Ldecoupe = Leading_number(r.Ldecoupe);
    v.Dist_notes = Leading_number(r.Dist_notes);
    v.Talon = Leading_number(r.Talon);
    v.BassesKW = Leading_number(r.BassesKW);
    v.duree_trou_poincon = Leading_number(r.duree_trou_poincon);
    v.duree_metre_laser = Leading_number(r.duree_metre_laser);
    v.nb_notes = Leading_number(r.nb_notes);
    v.longueur_pli = Leading_number(r.longueur_pli);
    // A shift beyond the MIDI range moves every note off any scale; larger ones change nothing.
    v.Transposition = Round_to_int32(std::clamp(Leading_number(r.Transposition), -127.0, 127.0));
    v.Sans_percussions = Leading_number(r.Sans_percussions) == 1;
    v.Merge_overlaps = Leading_number(r.Merge_overlaps) == 1;
    v.Min_gap = std::clamp(Leading_number(r.Min_gap), 0.0, Min_gap_max);
    v.Shortest_order = r.Cutting_order == "shortest";
    return v;
}

bool Nombre_reglage(std::string_view text, double &value) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    std::string_view number = text;
    if (number.front() == '+' || number.front() == '-')
        number.remove_prefix(1);
    const auto digits =
        std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(number.begin(), number.end(), '.');
    if (digits == 0 || points > 1 || static_cast<size_t>(digits + points) != number.size())
        return false;
    double read = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    if (ec != std::errc() || end != number.data() + number.size())
        return false;
    value = text.front() == '-' ? -read : read;
    if (value == 0)
        value = 0; // "-0" is 0
    return true;
}

bool Meme_reglage(std::string_view key, std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (key == "Type_machine")
        return Type_machine_connu(a) && Type_machine_laser(a) == Type_machine_laser(b) &&
               Type_machine_connu(b);
    double x = 0, y = 0;
    return Nombre_reglage(a, x) && Nombre_reglage(b, y) && x == y;
}

std::string Laser_power_text(const Reglages &record) {
    return Coordinate_text(
        std::clamp(Leading_number(record.Laser_power), 0.0, Puissance_laser_max));
}

} // namespace tamvik
