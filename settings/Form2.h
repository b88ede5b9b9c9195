// The settings dialog's inputs and their change rules. Every write to the settings
// record goes through here (the user, start-up loading, the scales, the width search),
// so the dialog and the record always agree. Each input's rule is its row's in the
// settings table (Settings_table).
#pragma once

#include "settings/Reglages.h"

#include <functional>
#include <string>
#include <vector>

namespace tamvik {

struct Setting_row;

// What a change of the record starts elsewhere; the main window wires these.
struct Form2_hooks {
    // A setting the G-code file is made from changed: any input but the optimizing width
    // (its own hook) and the scale name (a scale applies when picked).
    std::function<void()> Roll_setting_changed;
    // The record's optimizing width changed.
    std::function<void()> Fourchette_changed;
    // A scale was picked from the list: apply it (the main window's Def_standard).
    std::function<void()> Standard_picked;
    // True while the optimizing-width search runs.
    std::function<bool()> Search_running;
};

struct Form2_inputs {
    std::string Type_machine, VitesseF, OrigineX, Laser_mode, L_poincon, Laser_power, Fourchette,
        Standard, Vitcarton, Ldecoupe, BassesKW, Dist_notes, Talon, Lgponts, Dist_ponts;
    bool Gen_entete = true;
};

class Form2 {
  public:
    Form2(Reglages &record, Form2_hooks hooks);

    // Fills every input from the record, in the order of the table.
    void Form_Load(const std::vector<std::string> &personal_scales);

    // Sets the text of a setting's input as the user or the program does, by its rule.
    void Change(const Setting_row &setting, const std::string &text);
    void Change(Setting_value Reglages::*field, const std::string &text);

    // The same, by the names of the inputs.
    void Type_machine_Change(const std::string &text) { Change(&Reglages::Type_machine, text); }
    void VitesseF_Change(const std::string &text) { Change(&Reglages::VitesseF, text); }
    void OrigineX_Change(const std::string &text) { Change(&Reglages::OrigineX, text); }
    void Laser_power_Change(const std::string &text) { Change(&Reglages::Laser_power, text); }
    void Laser_mode_Change(const std::string &text) { Change(&Reglages::Laser_mode, text); }
    void Fourchette_Change(const std::string &text) { Change(&Reglages::Fourchette, text); }
    void Standard_Change(const std::string &text) { Change(&Reglages::Standard, text); }
    void L_poincon_Change(const std::string &text) { Change(&Reglages::L_poincon, text); }
    void Lgponts_Change(const std::string &text) { Change(&Reglages::Lgponts, text); }
    void Dist_ponts_Change(const std::string &text) { Change(&Reglages::Dist_ponts, text); }
    void Vitcarton_Change(const std::string &text) { Change(&Reglages::Vitcarton, text); }
    void Ldecoupe_Change(const std::string &text) { Change(&Reglages::Ldecoupe, text); }
    void BassesKW_Change(const std::string &text) { Change(&Reglages::BassesKW, text); }
    void Dist_notes_Change(const std::string &text) { Change(&Reglages::Dist_notes, text); }
    void Talon_Change(const std::string &text) { Change(&Reglages::Talon, text); }
    void Gen_entete_Click(bool ticked) { Change(&Reglages::Gen_entete, ticked ? "1" : "0"); }

    // Puts a width into the input and the record without re-ordering the loaded piece: the
    // width search's result and a resume file's width, whose callers generate next.
    void Set_fourchette(const std::string &text);
    // A scale picked from the list: applied, even when it is the one already chosen.
    void Standard_Pick(const std::string &text);

    const Form2_inputs &Inputs() const { return Inputs_; }
    // The scale list: the two built-in scales, then the personal ones.
    const std::vector<std::string> &Scale_list() const { return Scale_list_; }
    bool Is_laser() const { return Type_machine_laser(Inputs_.Type_machine); }

  private:
    // A speed or origin row of the machine type shown, whose field the dialog edits.
    bool Of_machine_shown(const Setting_row &setting) const;
    void Set_record(Setting_value &field, const std::string &text,
                    const std::function<void()> &on_change);

    Reglages &Record_;
    Form2_hooks Hooks_;
    Form2_inputs Inputs_;
    std::string Standard_precedent_;
    std::vector<std::string> Scale_list_;
};

} // namespace tamvik
