// The settings table: one row per field of the record with its own key, and the value
// type that keeps a setting's text and what it reads, worked out when it is set.
#include "settings/Settings_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Settings_table, each_field_and_each_key_has_one_row_and_starts_at_its_initial_value) {
    Reglages record;
    std::set<const Setting_value *> fields;
    std::set<std::string> keys;
    for (const Setting_row &setting : Settings_table()) {
        EXPECT_TRUE(fields.insert(&(record.*setting.Field)).second) << setting.Initial;
        EXPECT_TRUE(!setting.Key || keys.insert(setting.Key).second) << setting.Key;
        EXPECT_EQ(record.*setting.Field, setting.Initial);
        EXPECT_EQ(&Setting_of(setting.Field), &setting);
        // A row of the dialog edits an input; a checked setting reads a number.
        EXPECT_TRUE(setting.Dialog.Group == Dialog_group::None ||
                    setting.Change != Change_rule::Direct);
        EXPECT_TRUE(setting.Check.When == For::None || setting.Reading.Number);
    }
}

TEST(Settings_table, a_setting_keeps_its_text_and_reads_it_again_only_when_it_is_set) {
    const struct {
        const char *Text;
        double Number;
        bool Plain;
    } cases[] = {{"6.3", 6.3, true}, {" -0 ", 0, true}, {"4,2", 4, false},
                 {"abc", 0, false},  {"", 0, false},    {"1e3", 1000, false}};
    for (const auto &c : cases) {
        Setting_value value = c.Text;
        EXPECT_EQ(value, c.Text);
        EXPECT_EQ(value.Number(), c.Number) << c.Text;
        EXPECT_EQ(value.Is_number(), c.Plain) << c.Text;
        value = std::string("12");
        EXPECT_EQ(value.Number(), 12) << c.Text;
        EXPECT_TRUE(value.Is_number()) << c.Text;
    }
    Reglages record;
    record.Talon = "6.30";
    EXPECT_EQ(Read_values(record).Talon, 6.3);
    EXPECT_EQ("Talon " + record.Talon, "Talon 6.30"); // written as typed
}
