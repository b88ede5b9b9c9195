/*
 * Carries each change of a setting to the dialog's input and the settings record, and calls the
 * main window's hooks when the record really changes. Change looks at the row's rule and sends
 * most writes through Set_record, which stays silent when the text is the same. The machine type
 * shown decides which of two record fields a speed or origin input edits, so that input has to be
 * up to date before those rows are looked up.
 */
#include "settings/Form2.h"

#include "common/Numbers.h"
#include "settings/Built_in_scales.h"
#include "settings/Settings_table.h"

namespace tamvik {

Form2::Form2(Reglages &record, Form2_hooks hooks) : Record_(record), Hooks_(std::move(hooks)) {}

void Form2::Set_record(Setting_value &field, const std::string &text,
                       const std::function<void()> &on_change) {
    if (field == text)
        return;
    field = text;
    if (on_change)
        on_change();
}

// Per_machine rows are skipped because the Machine row fills their inputs, and Direct rows because
// they have no input to fill.
void Form2::Form_Load(const std::vector<std::string> &personal_scales) {
    Scale_list_.clear();
    for (const Built_in_scale &scale : Built_in_scales())
        Scale_list_.push_back(scale.Name);
    Scale_list_.insert(Scale_list_.end(), personal_scales.begin(), personal_scales.end());
    // The speed and origin inputs show the machine's fields through its type's rule.
    for (const Setting_row &setting : Settings_table())
        if (setting.Change != Change_rule::Direct && setting.Change != Change_rule::Per_machine)
            Change(setting, Record_.*setting.Field);
}

bool Form2::Of_machine_shown(const Setting_row &setting) const {
    return setting.Change == Change_rule::Per_machine &&
           setting.Loading ==
               (Is_laser() ? Key_loading::Laser_machine : Key_loading::Punch_machine);
}

void Form2::Change(Setting_value Reglages::*field, const std::string &text) {
    Change(Setting_of(field), text);
}

void Form2::Change(const Setting_row &setting, const std::string &text) {
    Setting_value &field = Record_.*setting.Field;
    switch (setting.Change) {
    case Change_rule::Direct:
        field = text;
        return;
    case Change_rule::Text:
        break;
    case Change_rule::Machine:
        // Must come before the loop below: Of_machine_shown reads the machine type from this
        // input, not from the record.
        Inputs_.*setting.Input = text;
        Set_record(field, text, Hooks_.Roll_setting_changed);
        // The speed and origin inputs show the fields of the machine now selected.
        for (const Setting_row &shown : Settings_table())
            if (Of_machine_shown(shown))
                Inputs_.*shown.Input = Record_.*shown.Field;
        return;
    case Change_rule::Per_machine:
        // The input edits the field of the machine shown, whichever of the two was named.
        Inputs_.*setting.Input = text;
        // The laser's and the punch's rows share one input, so the search goes by input and keeps
        // the row of the machine shown.
        for (const Setting_row &edited : Settings_table())
            if (edited.Input == setting.Input && Of_machine_shown(edited))
                Set_record(Record_.*edited.Field, text, Hooks_.Roll_setting_changed);
        return;
    case Change_rule::Capped: {
        // With a maximum of 100, a typed 150 becomes the text of 100 in both input and record,
        // while 80 is kept as typed. Only the upper limit is applied here.
        const double most = setting.Check.Max;
        Inputs_.*setting.Input = Leading_number(text) > most ? Coordinate_text(most) : text;
        Set_record(field, Inputs_.*setting.Input, Hooks_.Roll_setting_changed);
        return;
    }
    case Change_rule::Optimising_width:
        Inputs_.*setting.Input = text;
        // While the search runs, typing changes the input alone and the record keeps its width. A
        // hook left unset counts as no search running.
        if (!(Hooks_.Search_running && Hooks_.Search_running()))
            Set_record(field, text, Hooks_.Fourchette_changed);
        return;
    case Change_rule::Checkbox: { // the one check box
        // The record gets exactly 1 or 0, whatever text stood for the tick.
        const bool ticked = Leading_number(text) == 1;
        Inputs_.Gen_entete = ticked;
        Set_record(field, ticked ? "1" : "0", Hooks_.Roll_setting_changed);
        return;
    }
    case Change_rule::Scale_name:
        Inputs_.*setting.Input = text;
        field = text;
        // Remembered so that Standard_Pick can tell a new name from the one already chosen.
        Standard_precedent_ = text;
        return;
    }
    // Reached only by the Text rule; the other cases return by themselves.
    Inputs_.*setting.Input = text;
    Set_record(field, text, Hooks_.Roll_setting_changed);
}

void Form2::Set_fourchette(const std::string &text) {
    Inputs_.Fourchette = text;
    Record_.Fourchette = text;
}

void Form2::Standard_Pick(const std::string &text) {
    // The name is stored before the hook runs, so the handler finds the picked scale in the
    // record.
    if (text != Standard_precedent_)
        Standard_Change(text);
    if (Hooks_.Standard_picked)
        Hooks_.Standard_picked();
}

} // namespace tamvik
