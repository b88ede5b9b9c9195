#include "settings/Form2.h"

#include "common/Numbers.h"
#include "settings/Built_in_scales.h"

namespace tamvik {

Form2::Form2(Reglages &record, Form2_hooks hooks) : Record_(record), Hooks_(std::move(hooks)) {}

void Form2::Set_record(std::string &field, const std::string &text,
                       const std::function<void()> &on_change) {
    if (field == text)
        return;
    field = text;
    if (on_change)
        on_change();
}

void Form2::Form_Load(const std::vector<std::string> &personal_scales) {
    Scale_list_.clear();
    for (const Built_in_scale &scale : Built_in_scales())
        Scale_list_.push_back(scale.Name);
    Scale_list_.insert(Scale_list_.end(), personal_scales.begin(), personal_scales.end());
    Dist_notes_Change(Record_.Dist_notes);
    Dist_ponts_Change(Record_.Dist_ponts);
    Ldecoupe_Change(Record_.Ldecoupe);
    Lgponts_Change(Record_.Lgponts);
    Type_machine_Change(Record_.Type_machine);
    Talon_Change(Record_.Talon);
    Vitcarton_Change(Record_.Vitcarton);
    Fourchette_Change(Record_.Fourchette);
    Laser_mode_Change(Record_.Laser_mode);
    Standard_Change(Record_.Standard);
    BassesKW_Change(Record_.BassesKW);
    Laser_power_Change(Record_.Laser_power);
    L_poincon_Change(Record_.L_poincon);
    Gen_entete_Click(Leading_number(Record_.Gen_entete) == 1);
}

void Form2::Type_machine_Change(const std::string &text) {
    Inputs_.Type_machine = text;
    Set_record(Record_.Type_machine, text, Hooks_.Roll_setting_changed);
    // The speed and origin inputs show the fields of the machine now selected.
    Inputs_.VitesseF = Is_laser() ? Record_.VitesseF : Record_.VitesseF_poin;
    Inputs_.OrigineX = Is_laser() ? Record_.OrigineX : Record_.OrigineX_poin;
}

void Form2::VitesseF_Change(const std::string &text) {
    Inputs_.VitesseF = text;
    Set_record(Is_laser() ? Record_.VitesseF : Record_.VitesseF_poin, text,
               Hooks_.Roll_setting_changed);
}

void Form2::OrigineX_Change(const std::string &text) {
    Inputs_.OrigineX = text;
    Set_record(Is_laser() ? Record_.OrigineX : Record_.OrigineX_poin, text,
               Hooks_.Roll_setting_changed);
}

void Form2::Laser_power_Change(const std::string &text) {
    Inputs_.Laser_power = Leading_number(text) > 1000 ? "1000" : text;
    Set_record(Record_.Laser_power, Inputs_.Laser_power, Hooks_.Roll_setting_changed);
}

void Form2::Laser_mode_Change(const std::string &text) {
    Inputs_.Laser_mode = text;
    Set_record(Record_.Laser_mode, text, Hooks_.Roll_setting_changed);
}

void Form2::Fourchette_Change(const std::string &text) {
    Inputs_.Fourchette = text;
    if (Hooks_.Search_running && Hooks_.Search_running())
        return;
    Set_record(Record_.Fourchette, text, Hooks_.Fourchette_changed);
}

void Form2::Pose_fourchette(const std::string &text) {
    Inputs_.Fourchette = text;
    Record_.Fourchette = text;
}

void Form2::Gen_entete_Click(bool ticked) {
    Inputs_.Gen_entete = ticked;
    Set_record(Record_.Gen_entete, ticked ? "1" : "0", Hooks_.Roll_setting_changed);
}

void Form2::Standard_Change(const std::string &text) {
    Inputs_.Standard = text;
    Record_.Standard = text;
    Standard_precedent_ = text;
}

void Form2::Standard_Pick(const std::string &text) {
    if (text != Standard_precedent_)
        Standard_Change(text);
    if (Hooks_.Standard_picked)
        Hooks_.Standard_picked();
}

void Form2::L_poincon_Change(const std::string &text) {
    Inputs_.L_poincon = text;
    Set_record(Record_.L_poincon, text, Hooks_.Roll_setting_changed);
}

void Form2::Lgponts_Change(const std::string &text) {
    Inputs_.Lgponts = text;
    Set_record(Record_.Lgponts, text, Hooks_.Roll_setting_changed);
}

void Form2::Dist_ponts_Change(const std::string &text) {
    Inputs_.Dist_ponts = text;
    Set_record(Record_.Dist_ponts, text, Hooks_.Roll_setting_changed);
}

void Form2::Vitcarton_Change(const std::string &text) {
    Inputs_.Vitcarton = text;
    Set_record(Record_.Vitcarton, text, Hooks_.Roll_setting_changed);
}

void Form2::Ldecoupe_Change(const std::string &text) {
    Inputs_.Ldecoupe = text;
    Set_record(Record_.Ldecoupe, text, Hooks_.Roll_setting_changed);
}

void Form2::BassesKW_Change(const std::string &text) {
    Inputs_.BassesKW = text;
    Set_record(Record_.BassesKW, text, Hooks_.Roll_setting_changed);
}

void Form2::Dist_notes_Change(const std::string &text) {
    Inputs_.Dist_notes = text;
    Set_record(Record_.Dist_notes, text, Hooks_.Roll_setting_changed);
}

void Form2::Talon_Change(const std::string &text) {
    Inputs_.Talon = text;
    Set_record(Record_.Talon, text, Hooks_.Roll_setting_changed);
}

} // namespace tamvik
