// The settings dialog's change rules: what each input writes into the record and what a
// change of the record starts.
#include "settings/Form2.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// The hooks only count their calls, so a test can tell a value written to the record from the work
// that the change starts. Record has to be declared before Dialog, which is built with it and
// edits it in place.
struct Dialog_fixture : ::testing::Test {
    Reglages Record;
    int Roll_changes = 0, Fourchette_changes = 0, Picks = 0;
    bool Searching = false;
    Form2 Dialog{Record, Form2_hooks{[this] { ++Roll_changes; }, [this] { ++Fourchette_changes; },
                                     [this] { ++Picks; }, [this] { return Searching; }}};
    // Loading the dialog fires none of the counted hooks, so each test starts its counts from
    // zero.
    void SetUp() override { Dialog.Form_Load({"Mine"}); }
};

} // namespace

TEST_F(Dialog_fixture, loading_shows_the_record_and_lists_the_built_in_scales_first) {
    EXPECT_EQ(Dialog.Inputs().VitesseF, "955");
    EXPECT_EQ(Dialog.Inputs().Standard, "Varnel 27-29");
    EXPECT_EQ(Dialog.Scale_list(),
              (std::vector<std::string>{"Varnel 27-29", "Kestrow 20", "Mine"}));
    EXPECT_EQ(Roll_changes, 0); // every input wrote back the value it showed
    EXPECT_EQ(Fourchette_changes, 0);
}

TEST_F(Dialog_fixture, the_speed_and_origin_inputs_edit_the_fields_of_the_machine_shown) {
    Record.VitesseF_poin = "8000";
    Record.OrigineX_poin = "10.5";
    // The punch values were put straight into the record, which the dialog doesn't notice.
    // Switching the machine is what brings them into the shared speed and origin inputs.
    Dialog.Type_machine_Change("Punch");
    EXPECT_EQ(Dialog.Inputs().VitesseF, "8000");
    EXPECT_EQ(Dialog.Inputs().OrigineX, "10.5");
    Dialog.VitesseF_Change("7000");
    Dialog.OrigineX_Change("3");
    EXPECT_EQ(Record.VitesseF_poin, "7000");
    EXPECT_EQ(Record.OrigineX_poin, "3");
    // The edits made while the punch was shown went to its own fields, so the laser's speed is
    // still there to show when the machine is switched back.
    EXPECT_EQ(Record.VitesseF, "955");
    Dialog.Type_machine_Change("laser"); // the laser in any case
    EXPECT_EQ(Dialog.Inputs().VitesseF, "955");
    Dialog.Type_machine_Change("Laser");
    EXPECT_EQ(Dialog.Inputs().VitesseF, "955");
    EXPECT_EQ(Roll_changes, 5); // two speeds, an origin and three machine types
}

TEST_F(Dialog_fixture, every_real_change_of_what_the_roll_is_made_from_asks_for_a_generation) {
    // Held must be the text the dialog holds after loading, otherwise the first call of a row
    // would already count as a change.
    const struct {
        void (Form2::*Rule)(const std::string &);
        const char *Held, *Changed;
    } cases[] = {
        {&Form2::Type_machine_Change, "Laser", "Punch"},
        {&Form2::VitesseF_Change, "955", "900"},
        {&Form2::OrigineX_Change, "15", "10"},
        {&Form2::Laser_power_Change, "1000", "500"},
        {&Form2::Laser_mode_Change, "M3", "M4"},
        {&Form2::L_poincon_Change, "3", "4"},
        {&Form2::Lgponts_Change, "1.5", "-5"},
        {&Form2::Dist_ponts_Change, "15", "12"},
        {&Form2::Vitcarton_Change, "60", "0"},
        {&Form2::Ldecoupe_Change, "3", "2"},
        {&Form2::BassesKW_Change, "3", "4"},
        {&Form2::Dist_notes_Change, "4.2", "4"},
        {&Form2::Talon_Change, "6.3", "6"},
    };
    // Every row ends by putting Held back, which gives the second of the two counts and also
    // readies the dialog for the next row. The speed row needs this: 955 is the value held only
    // once the machine is Laser again.
    for (const auto &c : cases) {
        Roll_changes = 0;
        (Dialog.*c.Rule)(c.Held); // the value already held
        EXPECT_EQ(Roll_changes, 0) << c.Held;
        (Dialog.*c.Rule)(c.Changed);
        (Dialog.*c.Rule)(c.Held);
        EXPECT_EQ(Roll_changes, 2) << c.Changed;
    }
    Roll_changes = 0;
    // The header box is already ticked after loading, so ticking it again counts nothing and only
    // clearing it does.
    Dialog.Gen_entete_Click(true);
    EXPECT_EQ(Roll_changes, 0);
    Dialog.Gen_entete_Click(false);
    EXPECT_EQ(Roll_changes, 1);
    // The width has its own hook; a typed scale name changes nothing until it is picked.
    Dialog.Fourchette_Change("12");
    Dialog.Standard_Change("Kestrow 20");
    EXPECT_EQ(Roll_changes, 1);
    EXPECT_EQ(Fourchette_changes, 1);
}

TEST_F(Dialog_fixture, laser_power_above_1000_becomes_1000_and_other_texts_pass_as_typed) {
    // Only the upper side is limited: 1200 becomes 1000, while -5 and texts that are no plain
    // number are kept. The input is corrected along with the record, so the two agree.
    const std::pair<const char *, const char *> cases[] = {
        {"1200", "1000"}, {"1000", "1000"}, {"-5", "-5"}, {"abc", "abc"}, {"999.9x", "999.9x"}};
    for (auto [typed, kept] : cases) {
        Dialog.Laser_power_Change(typed);
        EXPECT_EQ(Dialog.Inputs().Laser_power, kept) << typed;
        EXPECT_EQ(Record.Laser_power, kept) << typed;
    }
}

TEST_F(Dialog_fixture, the_optimising_width_is_held_back_while_the_search_runs) {
    Dialog.Fourchette_Change("12");
    EXPECT_EQ(Record.Fourchette, "12");
    EXPECT_EQ(Fourchette_changes, 1);
    // The hook reads this flag when the dialog asks, so setting it takes effect on the next change
    // without reloading the dialog.
    Searching = true;
    Dialog.Fourchette_Change("30");
    // The input keeps the typed 30 while the record stays at 12, so the two differ on purpose
    // during a search.
    EXPECT_EQ(Dialog.Inputs().Fourchette, "30");
    EXPECT_EQ(Record.Fourchette, "12");
    EXPECT_EQ(Fourchette_changes, 1);
    Searching = false;
    // A width put by the search or a resume file reaches the record and re-orders nothing.
    Dialog.Set_fourchette("25");
    EXPECT_EQ(Dialog.Inputs().Fourchette, "25");
    EXPECT_EQ(Record.Fourchette, "25");
    EXPECT_EQ(Fourchette_changes, 1);
}

TEST_F(Dialog_fixture, picking_a_scale_applies_it_each_time_and_typing_only_names_it) {
    // Typing a name, even a complete built-in one, writes it to the record without calling the
    // pick hook.
    Dialog.Standard_Change("Kestrow 20");
    EXPECT_EQ(Record.Standard, "Kestrow 20");
    EXPECT_EQ(Picks, 0);
    Dialog.Standard_Pick("Kestrow 20"); // the name already handled: applied again
    Dialog.Standard_Pick("Varnel 27-29");
    EXPECT_EQ(Picks, 2);
    EXPECT_EQ(Record.Standard, "Varnel 27-29");
}

TEST_F(Dialog_fixture, the_header_box_writes_1_or_0) {
    // The box starts ticked, so clearing it first makes both clicks real changes.
    Dialog.Gen_entete_Click(false);
    EXPECT_EQ(Record.Gen_entete, "0");
    Dialog.Gen_entete_Click(true);
    EXPECT_EQ(Record.Gen_entete, "1");
}
