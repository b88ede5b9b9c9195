/*
 * Describes a roll in a form that can be stored and compared later. Empreinte_rouleau collects the
 * hole count, the marks, the settings and one digest each for the MIDI file and the holes;
 * Difference_rouleau compares a stored description with a fresh one and puts each difference into
 * words. Digests are compared as text with those in resume files, so changing how one is built
 * makes existing resume files stop matching.
 */
#include "opening/Empreinte_rouleau.h"

#include "common/Numbers.h"
#include "settings/Settings_keys.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

namespace tamvik {

namespace {

// FNV-1a, 64 bits: a change of any byte changes it.
struct Hash {
    uint64_t Value = 14695981039346656037ULL;
    void Add(std::string_view bytes) {
        // Read as unsigned: with a signed char, bytes above 127 would be sign-extended and give
        // another digest.
        for (unsigned char c : bytes) {
            Value ^= c;
            Value *= 1099511628211ULL;
        }
    }
    std::string Text() const {
        // Sixteen digits and the closing zero; the padding keeps leading zeros, so the text has a
        // fixed length.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Value));
        return text;
    }
};

std::string Empreinte_fichier(const std::string &path) {
    // Binary mode keeps line ends untranslated, so size and digest cover the bytes as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return "unreadable";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Hash hash;
    hash.Add(bytes);
    return std::to_string(bytes.size()) + " " + hash.Text();
}

// The scale's dimensions, kept under the scale's keys rather than in the settings table.
constexpr std::pair<const char *, std::string Reglages::*> Dimensions[] = {
    {"Vitcarton", &Reglages::Vitcarton}, {"Ldecoupe", &Reglages::Ldecoupe},
    {"Dist_notes", &Reglages::Dist_notes}, {"Talon", &Reglages::Talon}, {"BassesKW", &Reglages::BassesKW}};

// Settings named here stay out of the description, so changing one of them between stop and resume
// does not refuse the roll.
bool Sans_effet_sur_le_rouleau(std::string_view key) {
    return key == "Port" || key == "duree_trou_poincon" || key == "duree_metre_laser";
}

} // namespace

Point_reprise Empreinte_rouleau(const Reglages &record, const Scale_record &scale,
                                const Generation_state &generation, const Piece_state &piece) {
    Point_reprise point;
    point.Nb_trous = static_cast<int32_t>(generation.List_GC_Finale.size());
    point.Marque_debut = piece.Marque_debut;
    point.Marque_fin = piece.Marque_fin;
    point.Empreinte_midi = Empreinte_fichier(piece.Fichier_midi);
    for (const Setting_key &key : Settings_keys())
        if (key.Key && key.Field && !Sans_effet_sur_le_rouleau(key.Key))
            point.Reglages.emplace_back(key.Key, record.*key.Field);
    for (const auto &[key, field] : Dimensions)
        point.Reglages.emplace_back(key, record.*field);
    const Reglages_valeurs valeurs = Lit_valeurs(record);
    Hash holes;
    for (const Final_hole &hole : generation.List_GC_Finale) {
        // Position and width are included because a changed scale can move or resize holes while
        // the list stays the same. The separators keep neighbouring numbers apart: 1 and 23 must
        // not read like 12 and 3. List order counts as well.
        holes.Add(std::to_string(hole.Debut) + " " + std::to_string(hole.Piste) + " " + std::to_string(hole.Fin) +
                  (hole.Debut_bande ? " b " : " - ") +
                  Coordinate_text(Position_piste(hole.Piste, generation.Parametres, valeurs, scale)) + " " +
                  Coordinate_text(Largeur_trou(hole.Piste, valeurs, scale)) + ";");
    }
    point.Empreinte_trous = holes.Text();
    return point;
}

std::string Difference_rouleau(const Point_reprise &stopped, const Point_reprise &now,
                               const std::string &fichier_reprise) {
    std::string why;
    auto add = [&](const std::string &text) { why += (why.empty() ? "" : "; ") + text; };
    if (stopped.Empreinte_midi != now.Empreinte_midi)
        add("the MIDI file is not the one the roll was punched from (it changed since)");
    bool reglage_change = false;
    // Settings are matched by name, so their order is free, and a name found on one side only is
    // not reported.
    for (const auto &[key, value] : stopped.Reglages)
        for (const auto &[key_now, value_now] : now.Reglages)
            if (key == key_now && value != value_now) {
                reglage_change = true;
                add("the setting " + key + " was \"" + value + "\" when the roll stopped and is \"" +
                    value_now + "\" now: set it back to \"" + value + "\"");
            }
    // Another MIDI file or setting already explains different holes, so this reason is given only
    // when neither was found.
    if (stopped.Empreinte_trous != now.Empreinte_trous && !reglage_change &&
        stopped.Empreinte_midi == now.Empreinte_midi)
        add("the holes of the roll are not those of the stopped roll (the organ scale changed)");
    if (stopped.Marque_debut != now.Marque_debut || stopped.Marque_fin != now.Marque_fin)
        add("the stretch between the marks is not that of the stopped job");
    // A resume hole equal to the hole count is accepted, as it is when the file is read.
    if (stopped.Trou > now.Nb_trous)
        add("its resume hole " + std::to_string(stopped.Trou) + " is not in the roll, which has " +
            std::to_string(now.Nb_trous) + " holes");
    if (why.empty())
        return why;
    return "The resume file " + fichier_reprise + " does not fit the roll: " + why +
           ". Nothing was sent. Open the resume file again once the roll is the same, or punch the roll "
           "again from its MIDI file";
}

} // namespace tamvik
