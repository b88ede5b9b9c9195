#include "layout/Check_settings.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Hole_lists.h"
#include "midi/Midi_events.h"
#include "settings/Settings_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tamvik {

namespace {

// The settings the layout, the optimisation and the writer read, in the order they are checked.
const std::vector<const Setting_row *> &Checked_settings() {
    static const auto checked = [] {
        std::vector<const Setting_row *> list;
        for (const Setting_row &setting : Settings_table())
            if (setting.Check.When != For::None)
                list.push_back(&setting);
        std::sort(list.begin(), list.end(), [](const Setting_row *a, const Setting_row *b) {
            return a->Check.Order < b->Check.Order;
        });
        return list;
    }();
    return checked;
}

std::string Shown(const std::string &text) {
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// The name at the start of a sentence.
std::string Capitalised(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

} // namespace

std::string Setting_named(const Reglages &record, Setting_value Reglages::*field) {
    const Setting_row &setting = Setting_of(field);
    const std::string shown = Shown(record.*field);
    if (!setting.Check.Name)
        return "\"" + shown + "\"";
    // TRANSLATORS: a setting inside a sentence: its name, its key and its text
    return Fill(Tr("the %1 (%2) \"%3\""), Tr(setting.Check.Name), setting.Key, shown);
}

std::optional<Setting_refused> Check_settings(const Reglages &record, const Scale_record &scale) {
    return Check_settings(record, scale, Read_values(record));
}

std::optional<Setting_refused> Check_settings(const Reglages &record, const Scale_record &scale,
                                              const Reglages_values &values) {
    if (!Known_machine_type(record.Type_machine.Text()))
        return Setting_refused{
            Code_generation::Setting_out_of_range,
            Fill(Tr("The machine type (Type_machine) is \"%1\": it must be Laser or Punch"),
                 Shown(record.Type_machine))};
    for (const Setting_row *setting : Checked_settings()) {
        const Range_check &range = setting->Check;
        if (!Applies(range.When, values.Laser, scale.Standard_KW))
            continue;
        const Setting_value &field = record.*setting->Field;
        const double value = values.*setting->Reading.Number;
        // A text that is no number would read 0, which may lie in the range.
        if (field.Is_number() && value >= range.Min && value <= range.Max)
            continue;
        const std::string name = Capitalised(Tr(range.Name));
        const std::string from = Coordinate_text(range.Min), to = Coordinate_text(range.Max);
        return Setting_refused{
            setting->Field == &Reglages::Vitcarton ? Code_generation::Zero_speed
                                                   : Code_generation::Setting_out_of_range,
            *range.Unit ? Fill(Tr("%1 (%2) is \"%3\": it must be a number from %4 to %5 %6"), name,
                               setting->Key, Shown(field), from, to, Tr(range.Unit))
                        : Fill(Tr("%1 (%2) is \"%3\": it must be a number from %4 to %5"), name,
                               setting->Key, Shown(field), from, to)};
    }
    return Check_tracks(record, scale, values);
}

std::optional<Setting_refused> Check_resume(const Piece_state &piece,
                                            const Event_list &Liste_tran) {
    if (!piece.Reprise)
        return std::nullopt;
    double fin = 0; // the end of the last note, as its NOOF line shows it
    for (const Midi_event &event : Liste_tran.Events)
        if (event.Kind == Event_kind::Note)
            fin = std::max(fin, static_cast<double>(Field_value(End_of(event), 7)));
    // An earlier resume file names a hole by its time; the present one by its place.
    const double temps = piece.Resume_at.Hole < 0 ? piece.Resume_at.Time : piece.Reprise_temps;
    if (std::isfinite(temps) && temps >= 0 && temps <= fin)
        return std::nullopt;
    std::string shown = Coordinate_text(temps);
    if (!(std::abs(temps) < 1e15)) { // too long in plain digits
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", temps);
        shown = text;
    }
    return Setting_refused{
        Code_generation::Resume_off_piece,
        Fill(Tr("The resume file %1.rep resumes at %2 ms, outside the piece (0 to %3 ms)"),
             piece.Fichier_midi, shown, Coordinate_text(fin))};
}

} // namespace tamvik
