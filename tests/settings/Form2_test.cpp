// The settings dialog's change rules: what each input writes into the record and what a
// change of the record starts.
#include "settings/Form2.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Dialog_fixture : ::testing::Test {
    Reglages Record;
    int Layout_changes = 0, Fourchette_changes = 0, Picks = 0;
    bool Searching = false;
    Form2 Dialog{Record, Form2_hooks{[this] { ++Layout_changes; }, [this] { ++Fourchette_changes; },
                                     [this] { ++Picks; }, [this] { return Searching; }}};
    void SetUp() override { Dialog.Form_Load({"Mine"}); }
};

} // namespace

TEST_F(Dialog_fixture, loading_shows_the_record_and_lists_the_built_in_scales_first) {
    EXPECT_EQ(Dialog.Inputs().VitesseF, "955");
    EXPECT_EQ(Dialog.Inputs().Standard, "Varnel 27-29");
    EXPECT_EQ(Dialog.Standard_precedent(), "Varnel 27-29");
    EXPECT_EQ(Dialog.Scale_list(), (std::vector<std::string>{"Varnel 27-29", "Kestrow 20", "Mine"}));
    EXPECT_EQ(Layout_changes, 0); // every input wrote back the value it showed
    EXPECT_EQ(Fourchette_changes, 0);
}

TEST_F(Dialog_fixture, the_speed_and_origin_inputs_edit_the_fields_of_the_machine_shown) {
    Record.VitesseF_poin = "8000";
    Record.OrigineX_poin = "10.5";
    Dialog.Type_machine_Change("Punch");
    EXPECT_EQ(Dialog.Inputs().VitesseF, "8000");
    EXPECT_EQ(Dialog.Inputs().OrigineX, "10.5");
    Dialog.VitesseF_Change("7000");
    Dialog.OrigineX_Change("3");
    EXPECT_EQ(Record.VitesseF_poin, "7000");
    EXPECT_EQ(Record.OrigineX_poin, "3");
    EXPECT_EQ(Record.VitesseF, "955");
    Dialog.Type_machine_Change("laser"); // only "Laser" exactly is the laser
    EXPECT_EQ(Dialog.Inputs().VitesseF, "7000");
    Dialog.Type_machine_Change("Laser");
    EXPECT_EQ(Dialog.Inputs().VitesseF, "955");
    EXPECT_EQ(Layout_changes, 3);
}

TEST_F(Dialog_fixture, only_a_real_change_of_the_machine_or_the_bridges_starts_a_generation) {
    Dialog.Lgponts_Change("1.5"); // the value already held
    Dialog.Dist_ponts_Change("15");
    Dialog.Type_machine_Change("Laser");
    EXPECT_EQ(Layout_changes, 0);
    Dialog.Lgponts_Change("2");
    Dialog.Dist_ponts_Change("12");
    Dialog.Vitcarton_Change("50"); // takes effect at the next generation only
    Dialog.Ldecoupe_Change("2");
    EXPECT_EQ(Layout_changes, 2);
    EXPECT_EQ(Record.Vitcarton, "50");
}

TEST_F(Dialog_fixture, laser_power_above_1000_becomes_1000_and_other_texts_pass_as_typed) {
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
    Searching = true;
    Dialog.Fourchette_Change("30");
    EXPECT_EQ(Dialog.Inputs().Fourchette, "30");
    EXPECT_EQ(Record.Fourchette, "12");
    EXPECT_EQ(Fourchette_changes, 1);
    Searching = false;
    // A width put by the search or a resume file reaches the record and re-orders nothing.
    Dialog.Pose_fourchette("25");
    EXPECT_EQ(Dialog.Inputs().Fourchette, "25");
    EXPECT_EQ(Record.Fourchette, "25");
    EXPECT_EQ(Fourchette_changes, 1);
}

TEST_F(Dialog_fixture, picking_a_scale_applies_it_each_time_and_typing_only_names_it) {
    Dialog.Standard_Change("Kestrow 20");
    EXPECT_EQ(Record.Standard, "Kestrow 20");
    EXPECT_EQ(Picks, 0);
    Dialog.Standard_Pick("Kestrow 20"); // the name already handled: applied again
    Dialog.Standard_Pick("Varnel 27-29");
    EXPECT_EQ(Picks, 2);
    EXPECT_EQ(Record.Standard, "Varnel 27-29");
    EXPECT_EQ(Dialog.Standard_precedent(), "Varnel 27-29");
}

TEST_F(Dialog_fixture, the_header_box_writes_1_or_0) {
    Dialog.Gen_entete_Click(false);
    EXPECT_EQ(Record.Gen_entete, "0");
    Dialog.Gen_entete_Click(true);
    EXPECT_EQ(Record.Gen_entete, "1");
}
