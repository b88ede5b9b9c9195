/*
 * Refuses settings and resume points that a generation cannot work with, and words the reason for
 * the user. Settings are checked against one table, where each row ties a setting's typed text to
 * its parsed number, its bounds and the machine or scale it matters for. The machine type comes
 * first, then the rows in table order, then the geometry of the tracks, and the first failure is
 * returned. The same table supplies the names used in the track refusals. A resume point is
 * checked separately, against the end of the piece's last note.
 */
#include "layout/Verifie_reglages.h"

#include "common/Numbers.h"
#include "layout/Hole_lists.h"
#include "midi/Midi_events.h"
#include "scales/Dimension_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tamvik {

namespace {

// Selects when a row counts: the machine decides for Laser and Poincon, the scale alone for
// Kestrow, so a Kestrow row can apply on either machine.
enum class Pour { Tous, Laser, Poincon, Kestrow };

struct Limite {
    // Must begin with a lowercase ASCII letter, because the refusal capitalises it by arithmetic.
    const char *Nom;
    const char *Cle; // the setting's key and field name
    // Also the row's identity: two rows share the name "homing point to roll border", but no two
    // share this member.
    std::string Reglages::*Texte;
    double Reglages_valeurs::*Valeur;
    // Both bounds are accepted values.
    double Min, Max;
    // Empty when the setting has no unit, never null, since its first character is read.
    const char *Unite;
    Pour Quand;
};

// One row per setting the layout, the optimisation and the writer read.
// clang-format off
const Limite Limites[] = {
    {"roll speed", "Vitcarton", &Reglages::Vitcarton, &Reglages_valeurs::Vitcarton, Vitcarton_range.Min, Vitcarton_range.Max, "mm/s", Pour::Tous},
    {"cutting speed", "VitesseF", &Reglages::VitesseF, &Reglages_valeurs::VitesseF, 1, 100000, "mm/min", Pour::Laser},
    {"homing point to roll border", "OrigineX", &Reglages::OrigineX, &Reglages_valeurs::OrigineX, 0, 2000, "mm", Pour::Laser},
    {"move speed", "VitesseF_poin", &Reglages::VitesseF_poin, &Reglages_valeurs::VitesseF_poin, 1, 100000, "mm/min", Pour::Poincon},
    {"homing point to roll border", "OrigineX_poin", &Reglages::OrigineX_poin, &Reglages_valeurs::OrigineX_poin, 0, 2000, "mm", Pour::Poincon},
    {"laser maximum power", "Laser_power", &Reglages::Laser_power, &Reglages_valeurs::Laser_power, 0, Puissance_laser_max, "", Pour::Laser},
    {"bridges length", "Lgponts", &Reglages::Lgponts, &Reglages_valeurs::Lgponts, 0, 100, "mm", Pour::Tous},
    {"bridges spacing", "Dist_ponts", &Reglages::Dist_ponts, &Reglages_valeurs::Dist_ponts, 1, 1000, "mm", Pour::Laser},
    {"punch size in Y direction", "L_poincon", &Reglages::L_poincon, &Reglages_valeurs::L_poincon, 0.1, 50, "mm", Pour::Poincon},
    {"travel optimizing width", "Fourchette", &Reglages::Fourchette, &Reglages_valeurs::Fourchette, 0, 10000, "mm", Pour::Tous},
    {"hole size in X direction", "Ldecoupe", &Reglages::Ldecoupe, &Reglages_valeurs::Ldecoupe, 0.1, 50, "mm", Pour::Tous},
    {"width of the 4 lower notes", "BassesKW", &Reglages::BassesKW, &Reglages_valeurs::BassesKW, 0.1, 50, "mm", Pour::Kestrow},
    {"raws of notes axis spacing", "Dist_notes", &Reglages::Dist_notes, &Reglages_valeurs::Dist_notes, Dist_notes_range.Min, Dist_notes_range.Max, "mm", Pour::Tous},
    {"first note axis offset", "Talon", &Reglages::Talon, &Reglages_valeurs::Talon, Talon_range.Min, Talon_range.Max, "mm", Pour::Tous},
};
// clang-format on

bool Applies(Pour quand, bool laser, const Scale_record &scale) {
    switch (quand) {
    case Pour::Tous:
        return true;
    case Pour::Laser:
        return laser;
    case Pour::Poincon:
        return !laser;
    case Pour::Kestrow:
        return scale.Standard_KW;
    }
    return true;
}

// Keeps a long typed text from swamping the message: 41 characters become the first 40 followed by
// three dots.
std::string Shown(const std::string &text) {
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

} // namespace

std::string Setting_named(const Reglages &record, std::string Reglages::*texte) {
    for (const Limite &l : Limites)
        if (l.Texte == texte)
            return std::string("the ") + l.Nom + " (" + l.Cle + ") \"" + Shown(record.*texte) +
                   "\"";
    // A setting without a row in the table is shown by its quoted text alone.
    return "\"" + Shown(record.*texte) + "\"";
}

std::optional<Reglage_refuse> Verifie_reglages(const Reglages &record, const Scale_record &scale) {
    return Verifie_reglages(record, scale, Lit_valeurs(record));
}

// The values must have been read from this same record: the number is tested from one and the text
// is tested and quoted from the other.
std::optional<Reglage_refuse> Verifie_reglages(const Reglages &record, const Scale_record &scale,
                                               const Reglages_valeurs &valeurs) {
    if (!Type_machine_connu(record.Type_machine))
        return Reglage_refuse{Code_generation::Reglage_hors_limites,
                              "The machine type (Type_machine) is \"" + Shown(record.Type_machine) +
                                  "\": it must be Laser or Punch"};
    for (const Limite &l : Limites) {
        if (!Applies(l.Quand, valeurs.Laser, scale))
            continue;
        const double value = valeurs.*l.Valeur;
        const std::string &text = record.*l.Texte;
        // A text that is no number would read 0, which may lie in the range.
        double typed = 0;
        // The bounds are tested in the positive sense, so a NaN fails them and is refused. For
        // L_poincon, 0.1 and 50 pass while 50.5 does not.
        if (Nombre_reglage(text, typed) && value >= l.Min && value <= l.Max)
            continue;
        std::string nom(l.Nom);
        // Works on a copy, as Setting_named needs the lowercase name in mid-sentence. For "roll
        // speed", 'r' (114) - 97 + 65 gives 82, 'R'.
        nom[0] = static_cast<char>(nom[0] - 'a' + 'A');
        std::string range = Coordinate_text(l.Min) + " to " + Coordinate_text(l.Max);
        if (*l.Unite)
            range += std::string(" ") + l.Unite;
        return Reglage_refuse{
            l.Texte == &Reglages::Vitcarton ? Code_generation::Vitesse_nulle
                                            : Code_generation::Reglage_hors_limites,
            nom + " (" + l.Cle + ") is \"" + Shown(text) + "\": it must be a number from " + range};
    }
    // Reached only once each applicable row has passed, which is what Verifie_pistes expects of
    // its settings.
    return Verifie_pistes(record, scale, valeurs);
}

std::optional<Reglage_refuse> Verifie_reprise(const Piece_state &piece,
                                              const Event_list &Liste_tran) {
    if (!piece.Reprise)
        return std::nullopt;
    // Takes the maximum over all notes, since the last one listed need not end last. Without notes
    // it stays 0, and only a resume at 0 is accepted.
    double fin = 0; // the end of the last note, as its NOOF line shows it
    for (const Midi_event &event : Liste_tran.Events)
        if (event.Kind == Event_kind::Note)
            fin = std::max(fin, static_cast<double>(Field_value(Fin_de(event), 7)));
    // An earlier resume file names a hole by its time; the present one by its place.
    const double temps =
        piece.Reprise_point.Trou < 0 ? piece.Reprise_point.Temps : piece.Reprise_temps;
    if (std::isfinite(temps) && temps >= 0 && temps <= fin)
        return std::nullopt;
    std::string shown = Coordinate_text(temps);
    // Negated so that a NaN takes this branch as well as huge values; 2e15 is then shown as
    // "2e+15". Fifteen significant digits with sign and exponent fit easily in the 32 characters.
    if (!(std::abs(temps) < 1e15)) { // too long in plain digits
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", temps);
        shown = text;
    }
    return Reglage_refuse{Code_generation::Reprise_hors_morceau,
                          "The resume file " + piece.Fichier_midi + ".rep resumes at " + shown +
                              " ms, outside the piece (0 to " + Coordinate_text(fin) + " ms)"};
}

} // namespace tamvik
