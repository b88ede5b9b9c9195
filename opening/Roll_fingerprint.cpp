/*
 * Reduces a roll to a Resume_point of counts, marks, setting texts and hashes, then compares two
 * such points to decide whether a stopped job may go on. Roll_fingerprint builds the point for the
 * current roll, and Roll_difference sets it against the stopped one and gathers each mismatch into
 * one message. Both rest on one table of setting keys and fields, built on first use, which also
 * fixes the key order. An empty message means the roll matches.
 */
#include "opening/Roll_fingerprint.h"

#include "common/Content_hash.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "settings/Built_in_scales.h"
#include "settings/Reglages_values.h"
#include "settings/Settings_table.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace tamvik {

namespace {

// Gives the size in bytes, a space and the content hash, so a changed file shows up even under the
// same path. A file that cannot be opened gives a fixed word instead of failing.
std::string File_fingerprint(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return "unreadable";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Content_hash hash;
    hash.Add(bytes);
    return std::to_string(bytes.size()) + " " + hash.Text();
}

// The pointer leads into `point` itself, so it holds only while that point and its list stay
// unchanged. Null means the key is absent.
const std::string *Valeur(const Resume_point &point, std::string_view key) {
    for (const auto &[k, value] : point.Reglages)
        if (k == key)
            return &value;
    return nullptr;
}

// True when `key` shapes the roll `now` makes: on its machine, with its scale.
bool Shaped(std::string_view key, const Resume_point &now) {
    // The machine type and scale come from the present roll, not the stopped one. When
    // Type_machine is absent, neither laser nor punch settings count as shaping.
    const std::string *type = Valeur(now, "Type_machine"), *standard = Valeur(now, "Standard");
    for (const Setting_row &setting : Settings_table())
        if (setting.Key && setting.Key == key)
            switch (setting.Shapes) {
            case For::Laser:
                return type && Type_machine_laser(*type);
            case For::Punch:
                return type && !Type_machine_laser(*type);
            case For::Kestrow:
                return standard && *standard == Kestrow_name;
            case For::None:
            case For::All:
                return true;
            }
    // A key that the table does not hold counts as shaping, so a difference in it is still
    // reported.
    return true;
}

std::string Text_mark(double ms) {
    return ms == Marque_fin_unset ? std::string("none") : Coordinate_text(ms);
}

// Each setting the resume file keeps, with its field: those that shape a roll, the scale's
// dimensions (kept under the scale's keys in the store) last.
const std::vector<std::pair<std::string_view, Setting_value Reglages::*>> &Fingerprint_fields() {
    // Built once, at the first call; later calls return the same list, so references to it stay
    // good.
    static const auto fields = [] {
        std::vector<std::pair<std::string_view, Setting_value Reglages::*>> list;
        // Two passes over the table: the first takes the ordinary settings, the second the
        // dimensions. Rows A, D (a dimension), B therefore come out as A, B, D, with table order
        // kept inside each group.
        for (bool dimensions : {false, true})
            for (const Setting_row &setting : Settings_table())
                if (setting.Key && setting.Shapes != For::None &&
                    (setting.Loading == Key_loading::Dimensions) == dimensions)
                    list.emplace_back(setting.Key, setting.Field);
        return list;
    }();
    return fields;
}

} // namespace

const std::vector<std::string_view> &Fingerprint_keys() {
    static const auto keys = [] {
        std::vector<std::string_view> list;
        for (const auto &field : Fingerprint_fields())
            list.push_back(field.first);
        return list;
    }();
    return keys;
}

Resume_point Roll_fingerprint(const Reglages &record, const Scale_record &scale,
                              const Generation_state &generation, const Piece_state &piece) {
    // Hole is not set here, since the point describes the roll and not how far a job got.
    Resume_point point;
    point.Nb_holes = static_cast<int32_t>(generation.List_GC_Finale.size());
    point.Marque_debut = piece.Marque_debut;
    point.Marque_fin = piece.Marque_fin;
    point.Midi_fingerprint = File_fingerprint(piece.Fichier_midi);
    // The settings are stored under their keys in the order of Fingerprint_keys, because both walk
    // the same list.
    for (const auto &[key, field] : Fingerprint_fields())
        point.Reglages.emplace_back(key, record.*field);
    const Reglages_values valeurs = Read_values(record);
    Content_hash holes;
    for (const Final_hole &hole : generation.List_GC_Finale) {
        // Position and width are hashed along with the times, so a scale that moves or resizes a
        // hole changes the result even when its times stay the same. The semicolon separates one
        // hole from the next. Altering this text makes fingerprints already stored in resume files
        // stop matching.
        holes.Add(
            std::to_string(hole.Start) + " " + std::to_string(hole.Piste) + " " +
            std::to_string(hole.End) + (hole.Band_start ? " b " : " - ") +
            Coordinate_text(Position_piste(hole.Piste, generation.Parameters, valeurs, scale)) +
            " " + Coordinate_text(Hole_width(hole.Piste, valeurs, scale)) + ";");
    }
    point.Holes_fingerprint = holes.Text();
    return point;
}

std::string Roll_difference(const Resume_point &stopped, const Resume_point &now,
                            const List_GC_Finale_t &cutting_order, const std::string &resume_file) {
    std::string why;
    // Puts "; " before each reason except the first.
    auto add = [&](const std::string &text) { why += (why.empty() ? "" : "; ") + text; };
    if (stopped.Midi_fingerprint != now.Midi_fingerprint)
        add(Tr("the MIDI file is not the one the roll was punched from (it changed since)"));
    bool setting_changed = false;
    for (const auto &[key, value] : stopped.Reglages) {
        // A key missing from the present roll is passed over, as is one that does not shape it: a
        // laser setting that differs does not stop a punch job.
        const std::string *value_now = Valeur(now, key);
        if (value_now && Shaped(key, now) && !Same_setting(key, value, *value_now)) {
            setting_changed = true;
            add(Fill(Tr("the setting %1 was \"%2\" when the roll stopped and is \"%3\" now: set "
                        "it back to \"%2\""),
                     key, value, *value_now));
        }
    }
    // A changed setting or MIDI file can change the holes by itself and has been reported above.
    // The scale is named only when neither explains the difference.
    if (stopped.Holes_fingerprint != now.Holes_fingerprint && !setting_changed &&
        stopped.Midi_fingerprint == now.Midi_fingerprint)
        add(Tr("the holes of the roll are not those of the stopped roll (the organ scale "
               "changed)"));
    if (stopped.Marque_debut != now.Marque_debut || stopped.Marque_fin != now.Marque_fin)
        add(Tr("the stretch between the marks is not that of the stopped job"));
    // At most one branch of this chain reports. With 100 holes now, "Hole 120 of 120" fails here,
    // while "Hole 50 of 120" fails on the count below. The last branch needs a hole of 0 or more,
    // which keeps -1 from being cast to a huge index.
    if (stopped.Hole > now.Nb_holes)
        add(Fill(Tr("its resume hole %1 is not in the roll, which has %2 holes"),
                 std::to_string(stopped.Hole), std::to_string(now.Nb_holes)));
    else if (stopped.Nb_holes != now.Nb_holes)
        // The line is the resume file's, as it stands there.
        add(Fill(Tr("its line \"%1\" does not count the holes of the roll, which has %2"),
                 "Hole " + std::to_string(stopped.Hole) + " of " + std::to_string(stopped.Nb_holes),
                 std::to_string(now.Nb_holes)));
    else if (stopped.Hole >= 0 && static_cast<size_t>(stopped.Hole) < cutting_order.size()) {
        // The resume hole is one the stopped job had to cut: a hole outside its stretch
        // would leave the holes between them uncut.
        const double debut = cutting_order[static_cast<size_t>(stopped.Hole)].Start;
        // Both marks are rounded down and the end is excluded: marks 1000.6 and 5000.4 accept
        // starts from 1000 up to, but not including, 5000. An unset end becomes infinity, so no
        // start is too late.
        const double fin =
            stopped.Marque_fin == Marque_fin_unset ? INFINITY : std::floor(stopped.Marque_fin);
        if (debut < std::floor(stopped.Marque_debut) || debut >= fin)
            add(Fill(Tr("its resume hole %1 starts at %2 ms, outside its line \"%3\""),
                     std::to_string(stopped.Hole), Coordinate_text(debut),
                     "Stretch " + Text_mark(stopped.Marque_debut) + " " +
                         Text_mark(stopped.Marque_fin)));
    }
    // Callers read the empty string as permission to resume, so the surrounding sentence is added
    // only when there is a reason.
    if (why.empty())
        return why;
    // TRANSLATORS: %2 is the list of what differs, each part separated by "; "
    return Fill(Tr("The resume file %1 does not fit the roll: %2. Nothing was sent. Open the "
                   "resume file again once the roll is the same, or punch the roll again from its "
                   "MIDI file"),
                resume_file, why);
}

} // namespace tamvik
