/*
 * Holds the settings as one constant table and answers what its users ask of it: which rows exist,
 * which row belongs to a field, when a row loads and which machine or scale it applies to. The
 * same rows give a new record its starting texts. Row order is the saving order, while loading
 * follows the ranks, and the two differ: Laser_power stands after Standard yet loads at rank 6
 * against 13. Rows name their fields, inputs and readings by pointers to members, so a walker can
 * treat them alike without naming a setting.
 */
#include "settings/Settings_table.h"

#include "common/Translation.h"
#include "settings/Built_in_scales.h"
#include "settings/Value_range.h"

#include <iterator>

namespace tamvik {

namespace {

using C = Key_loading;
using S = Save_key;
using R = Change_rule;
using G = Dialog_group;
using V = Reglages_values;

// clang-format off
constexpr Setting_row Table[] = {
    {.Field = &Reglages::AdressePort, .Key = "Port", .Initial = "3", .Default = "3",
     .Loading = C::Port, .Loading_rank = 0, .Shapes = For::None,
     .Reading = {.Number = &V::AdressePort}},
    {.Field = &Reglages::Type_machine, .Key = "Type_machine", .Initial = "Laser",
     .Default = "Laser",
     .Loading = C::Through_dialog, .Loading_rank = 1, .Change = R::Machine,
     .Input = &Form2_inputs::Type_machine,
     .Dialog = {.Group = G::Machine, .Order = 1, .Kind = Input_kind::List,
               .Caption = Tr_noop("Perforator system"), .Tooltip = Tr_noop("Type of the machine"),
               .Entries = {"Laser", "Punch"}},
     .Reading = {.Flag = &V::Laser, .True_text = "Laser", .Any_case = true}},
    {.Field = &Reglages::VitesseF, .Key = "VitesseF", .Initial = "955", .Default = "800",
     .Loading = C::Laser_machine, .Loading_rank = 2, .Change = R::Per_machine,
     .Input = &Form2_inputs::VitesseF,
     .Dialog = {.Group = G::Machine, .Order = 2, .Caption = Tr_noop("Cutting speed  F="),
               .Punch_caption = Tr_noop("Move speed  F="),
               // TRANSLATORS: a unit, millimetres per minute
               .Unit = Tr_noop("mm/min"),
               .Tooltip = Tr_noop("Cutting speed for laser or speed between hole for punch")},
     .Shapes = For::Laser, .Reading = {.Number = &V::VitesseF},
     .Check = {Tr_noop("cutting speed"), 1, 100000, Tr_noop("mm/min"), For::Laser, 2}},
    {.Field = &Reglages::OrigineX, .Key = "OrigineX", .Initial = "15", .Default = "5",
     .Loading = C::Laser_machine, .Loading_rank = 3, .Change = R::Per_machine,
     .Input = &Form2_inputs::OrigineX,
     .Dialog = {.Group = G::Machine, .Order = 3, .Caption = Tr_noop("Homing point to roll border"),
               // TRANSLATORS: a unit, millimetres
               .Unit = Tr_noop("mm"),
               .Tooltip = Tr_noop("Distance between homing point and X origin")},
     .Shapes = For::Laser, .Reading = {.Number = &V::OrigineX},
     .Check = {Tr_noop("homing point to roll border"), 0, 2000, Tr_noop("mm"), For::Laser, 3}},
    {.Field = &Reglages::VitesseF_poin, .Key = "VitesseF_poin", .Initial = "955", .Default = "8000",
     .Loading = C::Punch_machine, .Loading_rank = 2, .Change = R::Per_machine,
     .Input = &Form2_inputs::VitesseF, .Shapes = For::Punch,
     .Reading = {.Number = &V::VitesseF_poin},
     .Check = {Tr_noop("move speed"), 1, 100000, Tr_noop("mm/min"), For::Punch, 4}},
    {.Field = &Reglages::OrigineX_poin, .Key = "OrigineX_poin", .Initial = "15", .Default = "10.5",
     .Loading = C::Punch_machine, .Loading_rank = 3, .Change = R::Per_machine,
     .Input = &Form2_inputs::OrigineX, .Shapes = For::Punch,
     .Reading = {.Number = &V::OrigineX_poin},
     .Check = {Tr_noop("homing point to roll border"), 0, 2000, Tr_noop("mm"), For::Punch, 5}},
    {.Field = &Reglages::Lgponts, .Key = "Lgponts", .Initial = "1.5", .Default = "1.5",
     .Loading = C::Through_dialog, .Loading_rank = 7, .Change = R::Text,
     .Input = &Form2_inputs::Lgponts,
     .Dialog = {.Group = G::Punch, .Order = 7, .Caption = Tr_noop("Bridges length"),
               .Unit = Tr_noop("mm"), .Tooltip = Tr_noop("Length of material left for a bridge")},
     .Reading = {.Number = &V::Lgponts},
     .Check = {Tr_noop("bridges length"), 0, 100, Tr_noop("mm"), For::All, 7}},
    {.Field = &Reglages::Dist_ponts, .Key = "Dist_ponts", .Initial = "15", .Default = "15",
     .Loading = C::Through_dialog, .Loading_rank = 8, .Change = R::Text,
     .Input = &Form2_inputs::Dist_ponts,
     .Dialog = {.Group = G::Punch, .Order = 8, .Caption = Tr_noop("Bridges spacing"),
               .Unit = Tr_noop("mm"), .Tooltip = Tr_noop("Distance between bridges"),
               .Shown_for = For::Laser},
     .Reading = {.Number = &V::Dist_ponts},
     .Check = {Tr_noop("bridges spacing"), 1, 1000, Tr_noop("mm"), For::Laser, 8}},
    {.Field = &Reglages::Fourchette, .Key = "Fourchette", .Initial = "7", .Default = "7",
     .Loading = C::Through_dialog, .Saving = S::Input, .Loading_rank = 9,
     .Change = R::Optimising_width,
     .Input = &Form2_inputs::Fourchette,
     .Dialog = {.Group = G::Gcode, .Order = 1, .Caption = Tr_noop("Travel optimizing width"),
               .Unit = Tr_noop("mm"),
               .Tooltip = Tr_noop("Collecting holes width for travel optimization")},
     .Reading = {.Number = &V::Fourchette},
     .Check = {Tr_noop("travel optimizing width"), 0, 10000, Tr_noop("mm"), For::All, 10}},
    {.Field = &Reglages::Laser_mode, .Key = "Laser_mode", .Initial = "M3", .Default = "M3",
     .Loading = C::Through_dialog, .Loading_rank = 10, .Change = R::Text,
     .Input = &Form2_inputs::Laser_mode,
     .Dialog = {.Group = G::Machine, .Order = 4, .Kind = Input_kind::List,
               .Caption = Tr_noop("Laser power control mode"),
               .Tooltip =
                   Tr_noop("Laser control mode : M3 = Constant power - M4 = Adaptative power"),
               .Shown_for = For::Laser, .Entries = {"M3", "M4"}},
     .Shapes = For::Laser},
    {.Field = &Reglages::L_poincon, .Key = "L_poincon", .Initial = "3", .Default = "3",
     .Loading = C::Through_dialog, .Loading_rank = 11, .Change = R::Text,
     .Input = &Form2_inputs::L_poincon,
     .Dialog = {.Group = G::Machine, .Order = 4, .Caption = Tr_noop("Punch size in Y direction"),
               .Unit = Tr_noop("mm"), .Tooltip = Tr_noop("Length of the punch"),
               .Shown_for = For::Punch},
     .Shapes = For::Punch, .Reading = {.Number = &V::L_poincon},
     .Check = {Tr_noop("punch size in Y direction"), 0.1, 50, Tr_noop("mm"), For::Punch, 9}},
    {.Field = &Reglages::Gen_entete, .Key = "Gen_entete", .Initial = "1", .Default = "1",
     .Loading = C::Checkbox, .Saving = S::Flag, .Loading_rank = 12,
     .Change = R::Checkbox,
     .Dialog = {.Group = G::Gcode, .Order = 2, .Kind = Input_kind::Checkbox,
               .Caption = Tr_noop("Generate homing header"),
               .Tooltip = Tr_noop("Including of homing header in Gcode file")},
     .Reading = {.Flag = &V::Gen_entete}},
    {.Field = &Reglages::Standard, .Key = "Standard", .Initial = Varnel_name,
     .Default = Varnel_name,
     .Loading = C::Through_dialog, .Loading_rank = 13, .Change = R::Scale_name,
     .Input = &Form2_inputs::Standard,
     .Dialog = {.Group = G::Punch, .Order = 1, .Kind = Input_kind::List,
               // TRANSLATORS: the organ scale, the caption of its list in the settings
               .Caption = Tr_noop("Standard"), .Tooltip = Tr_noop("Punch standard")}},
    {.Field = &Reglages::Laser_power, .Key = "Laser_power", .Initial = "1000", .Default = "1000",
     .Loading = C::Through_dialog, .Loading_rank = 6, .Change = R::Capped,
     .Input = &Form2_inputs::Laser_power,
     .Dialog = {.Group = G::Machine, .Order = 5, .Caption = Tr_noop("Laser maximum power"),
               .Unit = Tr_noop("(0-1000)"), .Tooltip = Tr_noop("Laser power (0 up to 1000)"),
               .Shown_for = For::Laser},
     .Shapes = For::Laser, .Reading = {.Number = &V::Laser_power},
     .Check = {Tr_noop("laser maximum power"), 0, Laser_power_max, "", For::Laser, 6}},
    // The scale's dimensions: stored under the keys of the applied scale (Built_in_scales).
    {.Field = &Reglages::Vitcarton, .Key = "Vitcarton", .Initial = "60",
     .Loading = C::Dimensions, .Saving = S::Dimensions, .Loading_rank = 14,
     .Change = R::Text, .Input = &Form2_inputs::Vitcarton,
     .Dialog = {.Group = G::Punch, .Order = 2, .Caption = Tr_noop("Roll speed on the organ"),
               // TRANSLATORS: a unit, millimetres per second
               .Unit = Tr_noop("mm/s"), .Tooltip = Tr_noop("Roll speed on the organ")},
     .Reading = {.Number = &V::Vitcarton},
     .Check = {Tr_noop("roll speed"), Vitcarton_range.Min, Vitcarton_range.Max, Tr_noop("mm/s"),
                 For::All, 1}},
    {.Field = &Reglages::Ldecoupe, .Key = "Ldecoupe", .Initial = "3",
     .Loading = C::Dimensions, .Saving = S::Dimensions, .Loading_rank = 14,
     .Change = R::Text, .Input = &Form2_inputs::Ldecoupe,
     .Dialog = {.Group = G::Punch, .Order = 3, .Caption = Tr_noop("Laser cuttings width"),
               .Punch_caption = Tr_noop("Hole size in X direction"), .Unit = Tr_noop("mm"),
               .Tooltip = Tr_noop("X dimension holes size")},
     .Reading = {.Number = &V::Ldecoupe},
     .Check = {Tr_noop("hole size in X direction"), 0.1, 50, Tr_noop("mm"), For::All, 11}},
    {.Field = &Reglages::Dist_notes, .Key = "Dist_notes", .Initial = "4.2",
     .Loading = C::Dimensions, .Saving = S::Dimensions, .Loading_rank = 14,
     .Change = R::Text, .Input = &Form2_inputs::Dist_notes,
     .Dialog = {.Group = G::Punch, .Order = 5, .Caption = Tr_noop("Rows of notes axis spacing"),
               .Unit = Tr_noop("mm"), .Tooltip = Tr_noop("Space between centers of rows")},
     .Reading = {.Number = &V::Dist_notes},
     .Check = {Tr_noop("rows of notes axis spacing"), Dist_notes_range.Min, Dist_notes_range.Max,
                 Tr_noop("mm"), For::All, 13}},
    {.Field = &Reglages::Talon, .Key = "Talon", .Initial = "6.3",
     .Loading = C::Dimensions, .Saving = S::Dimensions, .Loading_rank = 14,
     .Change = R::Text, .Input = &Form2_inputs::Talon,
     .Dialog = {.Group = G::Punch, .Order = 6, .Caption = Tr_noop("First note axis offset"),
               .Unit = Tr_noop("mm"),
               .Tooltip = Tr_noop("Distance between axis of the first note and roll border")},
     .Reading = {.Number = &V::Talon},
     .Check = {Tr_noop("first note axis offset"), Talon_range.Min, Talon_range.Max, Tr_noop("mm"),
                 For::All, 14}},
    {.Field = &Reglages::BassesKW, .Key = "BassesKW", .Initial = "3",
     .Loading = C::Dimensions, .Saving = S::Dimensions, .Loading_rank = 14,
     .Change = R::Text, .Input = &Form2_inputs::BassesKW,
     .Dialog = {.Group = G::Punch, .Order = 4, .Caption = Tr_noop("Width of the 4 lower notes"),
               .Unit = Tr_noop("mm"),
               .Tooltip = Tr_noop("X dimensions of lower notes on Kestrow standard"),
               .Shown_for = For::Kestrow},
     .Shapes = For::Kestrow, .Reading = {.Number = &V::BassesKW},
     .Check = {Tr_noop("width of the 4 lower notes"), 0.1, 50, Tr_noop("mm"), For::Kestrow, 12}},
    {.Field = &Reglages::duree_trou_poincon, .Key = "duree_trou_poincon", .Initial = "999",
     .Default = "999", .Loading_rank = 15, .Shapes = For::None,
     .Reading = {.Number = &V::duree_trou_poincon}},
    {.Field = &Reglages::duree_metre_laser, .Key = "duree_metre_laser", .Initial = "999",
     .Default = "999", .Loading_rank = 16, .Shapes = For::None,
     .Reading = {.Number = &V::duree_metre_laser}},
    // A shift beyond the MIDI range moves every note off any scale; larger ones change nothing.
    {.Field = &Reglages::Transposition, .Key = "Transposition", .Initial = "0", .Default = "0",
     .Loading_rank = 17, .Reading = {.Whole_number = &V::Transposition, .Min = -127, .Max = 127}},
    {.Field = &Reglages::Without_percussions, .Key = "Sans_percussions", .Initial = "0",
     .Default = "0",
     .Saving = S::Flag, .Loading_rank = 18, .Reading = {.Flag = &V::Without_percussions}},
    {.Field = &Reglages::Merge_overlaps, .Key = "Merge_overlaps", .Initial = "0", .Default = "0",
     .Saving = S::Flag, .Loading_rank = 19, .Reading = {.Flag = &V::Merge_overlaps}},
    {.Field = &Reglages::Min_gap, .Key = "Min_gap", .Initial = "0", .Default = "0",
     .Loading_rank = 20, .Reading = {.Number = &V::Min_gap, .Min = 0, .Max = Min_gap_max}},
    {.Field = &Reglages::Cutting_order, .Key = "Cutting_order", .Initial = "bands",
     .Default = "bands", .Loading_rank = 21,
     .Dialog = {.Entries = {"bands", "shortest"}},
     .Reading = {.Flag = &V::Shortest_order, .True_text = "shortest"}},
    // Set by the organ scale, never stored.
    {.Field = &Reglages::nb_notes, .Key = nullptr, .Initial = "29", .Loading = C::Never,
     .Saving = S::Never, .Shapes = For::None, .Reading = {.Number = &V::nb_notes}},
    {.Field = &Reglages::longueur_pli, .Key = nullptr, .Initial = "160", .Loading = C::Never,
     .Saving = S::Never, .Shapes = For::None, .Reading = {.Number = &V::longueur_pli}},
};
// clang-format on

// Every field of the record has its row.
static_assert(sizeof(Reglages) == std::size(Table) * sizeof(Setting_value));

} // namespace

// The table uses this one scope for three separate questions: whether a dialog row is shown,
// whether a range is checked and whether a setting shapes a roll. The answers may differ within a
// row: Dist_ponts is shown and checked for the laser alone, but keeps the default For::All as the
// rolls it shapes. Machine and scale are independent, so a caller passes both even when the target
// looks at one.
bool Applies(For target, bool laser, bool kestrow) {
    switch (target) {
    // A row that gives no range check keeps this value there, which is why its empty range of 0 to
    // 0 refuses nothing. Port, the two durations, nb_notes and longueur_pli also carry it as the
    // rolls they shape.
    case For::None:
        return false;
    // This is the default for showing a row and for shaping rolls, so a new row that says nothing
    // about either counts for both machines and every scale. The range check is the exception: its
    // default is None, and a new row is checked only if it says for whom.
    case For::All:
        return true;
    case For::Laser:
        return laser;
    // There are two machine types, so the punch is whatever is not the laser. For a pair such as
    // VitesseF and VitesseF_poin exactly one row applies at a time, and just the selected
    // machine's speed is held to its range of 1 to 100000.
    case For::Punch:
        return !laser;
    // The machine plays no part here: BassesKW, the one row with this scope, applies on the laser
    // and on the punch alike as long as the scale is Kestrow.
    case For::Kestrow:
        return kestrow;
    }
    // Each enumerator has returned by now, so this answers only for a value outside the enum. The
    // switch has no default label, which lets a compiler that checks enum switches point out a new
    // For value without a case.
    return false;
}

// The span looks at a constant table that lasts as long as the program, so rows may be kept by
// pointer or reference. Moving a row changes the order of saving, not the loading ranks. A Key is
// the name under which values are already stored, and it can differ from the field, as
// "Sans_percussions" does for Without_percussions; changing it leaves the values saved under the
// old name unread.
std::span<const Setting_row> Settings_table() {
    return Table;
}

// Finds the row by comparing pointers to members, one row after the other, so the field must be a
// member of Reglages that a row names. Load_port gets the port's key and default this way, from
// the first row. The reference returned stays valid for the whole run.
const Setting_row &Setting_of(Setting_value Reglages::*field) {
    for (const Setting_row &setting : Table)
        if (setting.Field == field)
            return setting;
    // The size assertion under the table backs this up by stopping the build when the record has
    // more or fewer fields than there are rows. It compares counts, not names, so two rows must
    // not share a field, and Reglages must hold nothing but Setting_value members.
    return Table[0]; // not reached: every field has its row
}

// The result depends on the machine type of the moment, so a loader has to ask again once
// Type_machine, at rank 1, has been read. The other rows give the same rank for both machines.
// Rows that are never stored, and the port, have rank 0, below the first pass of Load_settings.
int Loading_rank(const Setting_row &setting, bool laser) {
    const bool other_machine = (setting.Loading == C::Laser_machine && !laser) ||
                               (setting.Loading == C::Punch_machine && laser);
    // The speed and the origin take ranks 2 and 3, so adding 2 puts the other machine's pair at 4
    // and 5, behind the selected one and still ahead of Laser_power at 6. With the punch selected,
    // VitesseF_poin loads at 2 and VitesseF at 4. A further setting kept per machine would need a
    // wider step and the later ranks moved up.
    return setting.Loading_rank + (other_machine ? 2 : 0);
}

// Starts each field from its row's Initial, not from Default, which is the store's fallback:
// VitesseF is "955" in a new record, but "800" is the default handed to the store when it is
// loaded. Dimension rows have no Default at all, yet every row needs an Initial, since a null
// pointer cannot be made into a std::string. The table is constexpr and so ready before any
// constructor runs, even for a record with static lifetime.
Reglages::Reglages() {
    // Assigning the text goes through Setting_value, which works out the number as well, so a new
    // record can be computed with before anything is loaded. nb_notes starts at 29 and
    // longueur_pli at 160 here, and loading leaves both out because their rows are marked Never.
    for (const Setting_row &setting : Table)
        this->*setting.Field = setting.Initial;
}

} // namespace tamvik
