#include "settings/Settings_io.h"

#include "common/Numbers.h"
#include "settings/Built_in_scales.h"

#include <algorithm>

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

bool Shown_in_dialog(const Setting_key &key, bool laser) {
    return key.Chargement == Chargement_cle::Regle ||
           (key.Chargement == Chargement_cle::Machine_laser && laser) ||
           (key.Chargement == Chargement_cle::Machine_poincon && !laser);
}

void Load_key(Settings_store &store, const Setting_key &key, Form2 &dialog, Reglages &record) {
    const auto value = Read(store, key.Key, key.Default);
    if (!value)
        return; // unreadable: the field keeps its value
    if (key.Chargement == Chargement_cle::Case_a_cocher) {
        if (auto n = Whole_number(*value))
            dialog.Gen_entete_Click(*n == 1);
    } else if (Shown_in_dialog(key, record.Is_laser())) {
        (dialog.*key.Rule)(*value);
    } else {
        record.*key.Field = *value;
    }
}

// The applied scale's dimensions under its keys; a personal scale has none.
void Load_dimensions(Settings_store &store, Form2 &dialog, const Reglages &record) {
    if (const Built_in_scale *scale = Find_built_in_scale(record.Standard))
        for (const Scale_dimension &dimension : scale->Dimensions)
            if (auto value = Read(store, dimension.Key, dimension.Value))
                (dialog.*dimension.Rule)(*value);
}

} // namespace

std::optional<std::string> Load_port(Settings_store &store) {
    const Setting_key &port = Settings_keys().front();
    return Read(store, port.Key, port.Default);
}

void Charge_reglages(Settings_store &store, Form2 &dialog, Reglages &record,
                     const std::function<void()> &Applique_standard) {
    int last = 0;
    for (const Setting_key &key : Settings_keys())
        last = std::max({last, Rang_chargement(key, true), Rang_chargement(key, false)});
    // The ranks of the speed and origin rows follow the machine type, which loads first.
    for (int rank = 1; rank <= last; ++rank)
        for (const Setting_key &key : Settings_keys()) {
            if (key.Chargement == Chargement_cle::Port ||
                Rang_chargement(key, record.Is_laser()) != rank)
                continue;
            if (key.Chargement == Chargement_cle::Dimensions) {
                Applique_standard();
                Load_dimensions(store, dialog, record);
            } else {
                Load_key(store, key, dialog, record);
            }
        }
}

void Save_settings(Settings_store &store, const Reglages &record, const Form2 &dialog,
                   bool Standard_KW) {
    auto write = [&](const char *key, const std::string &value) {
        store.Write(Settings_section, key, value);
    };
    for (const Setting_key &key : Settings_keys()) {
        switch (key.Sauvegarde) {
        case Sauvegarde_cle::Champ:
            write(key.Key, record.*key.Field);
            break;
        case Sauvegarde_cle::Saisie: // the one key saved from its input
            write(key.Key, dialog.Inputs().Fourchette);
            break;
        case Sauvegarde_cle::Entier:
            write(key.Key, Leading_number(record.*key.Field) == 1 ? "1" : "0");
            break;
        case Sauvegarde_cle::Dimensions:
            for (const Scale_dimension &dimension :
                 Scale_of_stored_dimensions(Standard_KW).Dimensions)
                write(dimension.Key, record.*dimension.Field);
            break;
        }
    }
    store.Flush();
}

} // namespace tamvik
