// Every setting as one row of one table: its field in the record, its key in the store and
// its default there, its initial value, its change rule and its row in the settings dialog,
// the rolls it shapes (a resume file keeps those), what the computations read of it and the
// range the checks hold it in. The record, the dialog, the store, the checks, the resume
// fingerprint and tamvik-cli all walk this table; a new setting is a row here and its use.
#pragma once

#include "settings/Form2.h"
#include "settings/Reglages_values.h"

#include <array>
#include <limits>
#include <span>
#include <string_view>

namespace tamvik {

inline constexpr const char *Settings_section = "Startup";

// The machine or scale a dialog row is shown for, a check made for, or a roll shaped by.
enum class For { None, All, Laser, Punch, Kestrow };
// True when `target` covers this machine (the laser or the punch) and scale (Kestrow or not).
bool Applies(For target, bool laser, bool kestrow);

// How a stored value reaches the record at start-up.
enum class Key_loading {
    Never,          // never stored: the scale sets it
    Port,           // read on its own first (Load_port): its change opens the port
    Through_dialog, // through the dialog's change rule
    Laser_machine,  // the laser's speed or origin: through the dialog while the machine is
                    // the laser, else directly into the record, after the punch's
    Punch_machine,  // the punch's: the same, the other way round
    Checkbox,       // a whole number; the check box is ticked when it is 1, else unticked
    Direct,         // into the record: no dialog input edits it
    Dimensions,     // a scale dimension: the applied scale is applied, then its dimensions
                    // load under its keys (Built_in_scales)
};

// What is written at shutdown.
enum class Save_key {
    Never,      // never stored
    Field,      // the record field as held
    Input,      // the dialog's input (the optimising width: the search may hold it back)
    Flag,       // "1" when the field reads 1, else "0"
    Dimensions, // the dimensions under the keys of the applied scale, at the first of them
};

// What a change of a setting's input does (Form2).
enum class Change_rule {
    Direct,           // no input: written into the record as it is
    Text,             // record <- text
    Machine,          // record <- text; the speed and origin inputs show that machine's fields
    Per_machine,      // the laser's field or the punch's (same input), by the machine type shown
    Capped,           // a number above the check's maximum puts that maximum in the input first;
                      // record <- input
    Optimising_width, // record <- text, except while the width search runs; its own hook
    Checkbox,         // a check box: "1" ticked, "0" not
    Scale_name,       // record <- text, no generation: a scale applies when picked
};

enum class Dialog_group { None, Machine, Gcode, Punch };
enum class Input_kind { Field, List, Checkbox };

// A setting's row in the settings dialog: caption, input and unit.
struct Dialog_row {
    Dialog_group Group = Dialog_group::None; // None: not in the dialog
    int Order = 0;                           // top to bottom within the group
    Input_kind Kind = Input_kind::Field;
    const char *Caption = nullptr;       // (Tr_noop)
    const char *Punch_caption = nullptr; // the caption while the punch is chosen, if another
    const char *Unit = "";               // (Tr_noop)
    const char *Tooltip = "";            // (Tr_noop)
    For Shown_for = For::All;
    // The texts a list offers (tamvik-cli's --order takes the cutting order's): stored as
    // they are, never translated.
    std::array<const char *, 2> Entries{};
};

// What the computations read of a setting (Reglages_values): one of the three.
struct Value_reading {
    double Reglages_values::*Number = nullptr;    // the leading number, held within Min..Max
    int Reglages_values::*Whole_number = nullptr; // the same, rounded to a whole number
    bool Reglages_values::*Flag = nullptr;        // the text True_text; without one, the number 1
    const char *True_text = nullptr;
    bool Any_case = false; // True_text in any case
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
};

// The range a generation accepts a setting in (Check_settings).
struct Range_check {
    const char *Name = nullptr; // as the refusals name it (Tr_noop)
    double Min = 0, Max = 0;
    const char *Unit = ""; // (Tr_noop)
    For When = For::None;  // the machine or scale it is checked for; None: never
    int Order = 0;         // checked in this order: the first refused is said
};

struct Setting_row {
    Setting_value Reglages::*Field;
    // Its name (the record field's) and key in the store and in resume files; a scale
    // dimension's plain key. nullptr: never stored.
    const char *Key;
    const char *Initial;           // the record's value when the program starts
    const char *Default = nullptr; // the store's default; a scale dimension's is the scale's
    Key_loading Loading = Key_loading::Direct;
    Save_key Saving = Save_key::Field;
    int Loading_rank = 0; // loading order; the rows stand in the saving order
    Change_rule Change = Change_rule::Direct;
    std::string Form2_inputs::*Input = nullptr; // the dialog's input of it
    Dialog_row Dialog{};
    For Shapes = For::All; // the rolls it shapes, which a resume file keeps it for
    Value_reading Reading{};
    Range_check Check{};
};

// Every setting, in the order they are saved.
std::span<const Setting_row> Settings_table();

// The row of a field of the record.
const Setting_row &Setting_of(Setting_value Reglages::*field);

// The place of a row in the loading order, once the machine type is loaded: the machine
// not shown in the dialog loads its speed and origin after the shown one's.
int Loading_rank(const Setting_row &setting, bool laser);

} // namespace tamvik
