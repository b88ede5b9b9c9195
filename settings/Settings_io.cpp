/*
 * Moves settings between the store and the record by walking the settings table: loading goes rank
 * by rank, saving row by row. A loaded text goes through the dialog when an input shows it and
 * straight into the record otherwise. The machine type has to come in before the speeds and
 * origins, and the scale name before the dimensions, because each decides how the later ones load.
 */
#include "settings/Settings_io.h"

#include "common/Numbers.h"
#include "settings/Built_in_scales.h"

#include <algorithm>
#include <utility>

namespace tamvik {

namespace {

std::optional<std::string> Read(Settings_store &store, const char *key, const char *fallback) {
    return store.Read(Settings_section, key, fallback);
}

// A whole number as the check box takes it; nothing for a text that is no number.
std::optional<long> Whole_number(const std::string &text) {
    double value = 0.0;
    if (!Locale_number_value(text, ".", value))
        return std::nullopt;
    return static_cast<long>(Round_half_even(value));
}

bool Shown_in_dialog(const Setting_row &setting, bool laser) {
    // The laser and punch rows of a speed or origin share one input, so just the selected
    // machine's row may go through it; the other's text would replace what the input shows.
    return setting.Loading == Key_loading::Through_dialog ||
           (setting.Loading == Key_loading::Laser_machine && laser) ||
           (setting.Loading == Key_loading::Punch_machine && !laser);
}

void Load_key(Settings_store &store, const Setting_row &setting, Form2 &dialog, Reglages &record) {
    const auto value = Read(store, setting.Key, setting.Default);
    if (!value)
        return; // unreadable: the field keeps its value
    if (setting.Loading == Key_loading::Checkbox) {
        if (auto n = Whole_number(*value))
            dialog.Change(setting, *n == 1 ? "1" : "0");
    } else if (Shown_in_dialog(setting, record.Is_laser())) {
        dialog.Change(setting, *value);
    } else {
        record.*setting.Field = *value;
    }
}

// The applied scale's dimensions under its keys; a personal scale has none.
void Load_dimensions(Settings_store &store, Form2 &dialog, const Reglages &record) {
    if (const Built_in_scale *scale = Find_built_in_scale(record.Standard.Text()))
        for (const Scale_dimension &dimension : scale->Dimensions)
            if (auto value = Read(store, dimension.Key, dimension.Value))
                dialog.Change(dimension.Field, *value);
}

} // namespace

std::optional<std::string> Load_port(Settings_store &store) {
    const Setting_row &port = Setting_of(&Reglages::AdressePort);
    return Read(store, port.Key, port.Default);
}

void Load_settings(Settings_store &store, Form2 &dialog, Reglages &record,
                   const std::function<void()> &Applique_standard) {
    int last = 0;
    // Both machine types are tried because the stored type is not loaded yet; with the present
    // table the highest rank is 21.
    for (const Setting_row &setting : Settings_table())
        last = std::max({last, Loading_rank(setting, true), Loading_rank(setting, false)});
    // The ranks of the speed and origin rows follow the machine type, which loads first.
    for (int rank = 1; rank <= last; ++rank) {
        bool dimensions_loaded = false;
        // The type is asked again for each row, since the pass of rank 1 may change it. The speed
        // and origin ranks stay within 2 to 5 for either machine, so none of them is missed or
        // loaded twice.
        for (const Setting_row &setting : Settings_table()) {
            if (setting.Loading == Key_loading::Port || setting.Loading == Key_loading::Never ||
                Loading_rank(setting, record.Is_laser()) != rank)
                continue;
            if (setting.Loading != Key_loading::Dimensions) {
                Load_key(store, setting, dialog, record);
            } else if (!std::exchange(dimensions_loaded, true)) {
                // The five dimension rows share rank 14 and the first one met loads them all.
                // Applying the scale comes before reading, so the stored dimensions have the last
                // word.
                Applique_standard();
                Load_dimensions(store, dialog, record);
            }
        }
    }
}

void Save_settings(Settings_store &store, const Reglages &record, const Form2 &dialog,
                   bool Standard_KW) {
    auto write = [&](const char *key, const std::string &value) {
        store.Write(Settings_section, key, value);
    };
    bool dimensions_saved = false;
    for (const Setting_row &setting : Settings_table()) {
        switch (setting.Saving) {
        case Save_key::Never:
            break;
        case Save_key::Field:
            write(setting.Key, record.*setting.Field);
            break;
        case Save_key::Input:
            write(setting.Key, dialog.Inputs().*setting.Input);
            break;
        case Save_key::Flag:
            // The text is reduced to a flag: "1.0" is written as "1", while "2" or an empty text
            // is written as "0".
            write(setting.Key, (record.*setting.Field).Number() == 1 ? "1" : "0");
            break;
        case Save_key::Dimensions: // all of them where the first one stands
            // The keys come from the scale, so the plain Key of the dimension rows is not used
            // here.
            if (!std::exchange(dimensions_saved, true))
                for (const Scale_dimension &dimension :
                     Scale_of_stored_dimensions(Standard_KW).Dimensions)
                    write(dimension.Key, record.*dimension.Field);
            break;
        }
    }
    store.Flush();
}

} // namespace tamvik
