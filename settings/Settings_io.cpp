#include "settings/Settings_io.h"

#include "common/Numbers.h"


namespace tamvik {

namespace {

std::optional<std::string> Read(Settings_store &store, const char *key, const char *fallback) {
    return store.Read(Settings_section, key, fallback);
}

// Runs `apply` with the stored value when the key can be read.
template <typename Apply>
void Load(Settings_store &store, const char *key, const char *fallback, Apply apply) {
    if (auto value = Read(store, key, fallback))
        apply(*value);
}

// A whole number as the check box takes it; nothing for a text that is no number.
std::optional<long> Whole_number(const std::string &text) {
    double value = 0.0;
    if (!Locale_number_value(text, ".", value))
        return std::nullopt;
    return static_cast<long>(Round_half_even(value));
}

} // namespace

std::optional<std::string> Load_port(Settings_store &store) { return Read(store, "Port", "3"); }

void Load_settings_before_scale(Settings_store &store, Form2 &dialog, Reglages &record) {
    Load(store, "Type_machine", "Laser", [&](const std::string &v) { dialog.Type_machine_Change(v); });
    if (record.Is_laser()) {
        Load(store, "VitesseF", "800", [&](const std::string &v) { dialog.VitesseF_Change(v); });
        Load(store, "OrigineX", "5", [&](const std::string &v) { dialog.OrigineX_Change(v); });
        Load(store, "VitesseF_poin", "8000", [&](const std::string &v) { record.VitesseF_poin = v; });
        Load(store, "OrigineX_poin", "10.5", [&](const std::string &v) { record.OrigineX_poin = v; });
    } else {
        Load(store, "VitesseF_poin", "8000", [&](const std::string &v) { dialog.VitesseF_Change(v); });
        Load(store, "OrigineX_poin", "10.5", [&](const std::string &v) { dialog.OrigineX_Change(v); });
        Load(store, "VitesseF", "800", [&](const std::string &v) { record.VitesseF = v; });
        Load(store, "OrigineX", "5", [&](const std::string &v) { record.OrigineX = v; });
    }
    Load(store, "Laser_power", "1000", [&](const std::string &v) { dialog.Laser_power_Change(v); });
    Load(store, "Lgponts", "1.5", [&](const std::string &v) { dialog.Lgponts_Change(v); });
    Load(store, "Dist_ponts", "15", [&](const std::string &v) { dialog.Dist_ponts_Change(v); });
    Load(store, "Fourchette", "7", [&](const std::string &v) { dialog.Fourchette_Change(v); });
    Load(store, "Laser_mode", "M3", [&](const std::string &v) { dialog.Laser_mode_Change(v); });
    Load(store, "L_poincon", "3", [&](const std::string &v) { dialog.L_poincon_Change(v); });
    Load(store, "Gen_entete", "1", [&](const std::string &v) {
        if (auto n = Whole_number(v))
            dialog.Gen_entete_Click(*n == 1);
    });
    Load(store, "Standard", "Varnel 27-29", [&](const std::string &v) { dialog.Standard_Change(v); });
}

void Load_settings_after_scale(Settings_store &store, Form2 &dialog, Reglages &record) {
    if (record.Standard == "Varnel 27-29") {
        Load(store, "Vitcarton", "60", [&](const std::string &v) { dialog.Vitcarton_Change(v); });
        Load(store, "Ldecoupe", "3", [&](const std::string &v) { dialog.Ldecoupe_Change(v); });
        Load(store, "Dist_notes", "4.2", [&](const std::string &v) { dialog.Dist_notes_Change(v); });
        Load(store, "Talon", "6.3", [&](const std::string &v) { dialog.Talon_Change(v); });
    } else if (record.Standard == "Kestrow 20") {
        Load(store, "BassesKW", "4", [&](const std::string &v) { dialog.BassesKW_Change(v); });
        Load(store, "VitcartonKW", "60", [&](const std::string &v) { dialog.Vitcarton_Change(v); });
        Load(store, "LdecoupeKW", "4", [&](const std::string &v) { dialog.Ldecoupe_Change(v); });
        Load(store, "Dist_notesKW", "6", [&](const std::string &v) { dialog.Dist_notes_Change(v); });
        Load(store, "TalonKW", "10", [&](const std::string &v) { dialog.Talon_Change(v); });
    }
    Load(store, "duree_trou_poincon", "999", [&](const std::string &v) { record.duree_trou_poincon = v; });
    Load(store, "duree_metre_laser", "999", [&](const std::string &v) { record.duree_metre_laser = v; });
}

void Save_settings(Settings_store &store, const Reglages &record, const Form2 &dialog,
                   bool Standard_KW) {
    auto write = [&](const char *key, const std::string &value) {
        store.Write(Settings_section, key, value);
    };
    write("Port", record.AdressePort);
    write("Type_machine", record.Type_machine);
    write("VitesseF", record.VitesseF);
    write("OrigineX", record.OrigineX);
    write("VitesseF_poin", record.VitesseF_poin);
    write("OrigineX_poin", record.OrigineX_poin);
    write("Lgponts", record.Lgponts);
    write("Dist_ponts", record.Dist_ponts);
    write("Fourchette", dialog.Inputs().Fourchette);
    write("Laser_mode", record.Laser_mode);
    write("L_poincon", record.L_poincon);
    write("Gen_entete", Leading_number(record.Gen_entete) == 1 ? "1" : "0");
    write("Standard", record.Standard);
    write("Laser_power", record.Laser_power);
    if (Standard_KW) {
        write("BassesKW", record.BassesKW);
        write("VitcartonKW", record.Vitcarton);
        write("LdecoupeKW", record.Ldecoupe);
        write("Dist_notesKW", record.Dist_notes);
        write("TalonKW", record.Talon);
    } else {
        write("Vitcarton", record.Vitcarton);
        write("Ldecoupe", record.Ldecoupe);
        write("Dist_notes", record.Dist_notes);
        write("Talon", record.Talon);
    }
    write("duree_trou_poincon", record.duree_trou_poincon);
    write("duree_metre_laser", record.duree_metre_laser);
    store.Flush();
}

} // namespace tamvik
