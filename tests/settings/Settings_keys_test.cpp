// The key table: loading then saving gives back the stored texts byte for byte, in the
// fixed orders; an unreadable key is skipped.
#include "platform/fake/Fakes.h"
#include "settings/Built_in_scales.h"
#include "settings/Reglages_values.h"
#include "settings/Settings_io.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// A store that also notes the keys in the order they are read.
struct Logging_store : Fake_settings_store {
    std::vector<std::string> Reads;
    // The key is noted before the fake store answers, so a key that can't be read still appears in
    // the order.
    std::optional<std::string> Read(const std::string &section, const std::string &key,
                                    const std::string &fallback) override {
        Reads.push_back(key);
        return Fake_settings_store::Read(section, key, fallback);
    }
};

// Kept apart from the test fixture so that one test can build a second rig, with its own store and
// record, beside the fixture's.
struct Keys_rig {
    Logging_store Store;
    Reglages Record;
    Form2 Dialog{Record, {}};
    // Set when the scale is applied during loading and handed to the save, where it goes with the
    // choice between the plain dimension keys and those ending in KW.
    bool Standard_KW = false;

    // Goes straight into the store's values, so preparing a test adds nothing to the list of
    // writes.
    void Stored(const std::string &key, const std::string &value) {
        Store.Values["Startup/" + key] = value;
    }
    // Start-up as the program runs it: the port, the dialog, then the other keys.
    void Load() {
        // A port that can't be read leaves the record's own in place.
        if (auto port = Load_port(Store))
            Record.AdressePort = *port;
        Dialog.Form_Load({});
        // The callback runs once the scale name is known and before the stored dimensions are
        // read. That order matters: the built-in values go in first, and a stored Vitcarton of 55
        // then replaces the scale's. A name that isn't built in matches nothing here and changes
        // no dimension.
        Load_settings(Store, Dialog, Record, [this] {
            Standard_KW = Record.Standard == Kestrow_name;
            if (const Built_in_scale *scale = Find_built_in_scale(Record.Standard))
                for (const Scale_dimension &d : scale->Dimensions)
                    Dialog.Change(d.Field, d.Value);
        });
    }
    std::vector<std::pair<std::string, std::string>> Save() {
        // Cleared first so that the result holds this save alone, in the order written.
        Store.Writes.clear();
        Save_settings(Store, Record, Dialog, Standard_KW);
        return Store.Writes;
    }
};

struct Keys_fixture : ::testing::Test, Keys_rig {};

using Writes = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST_F(Keys_fixture, a_full_store_loads_and_saves_back_byte_for_byte) {
    // Texts such as "031", " 11", "20 mm" and "4,5" would come back altered if a value were saved
    // from its number instead of its text. The list is also in saving order, which isn't the
    // loading order: Laser_power is written after Standard but read before Lgponts.
    const Writes varnel = {
        {"Port", "7"},
        {"Type_machine", "Laser"},
        {"VitesseF", "1200.50"},
        {"OrigineX", "4,5"},
        {"VitesseF_poin", "9000"},
        {"OrigineX_poin", " 11"},
        {"Lgponts", "0"},
        {"Dist_ponts", "20 mm"},
        {"Fourchette", "031"},
        {"Laser_mode", "M4"},
        {"L_poincon", "2.5"},
        {"Gen_entete", "0"},
        {"Standard", "Varnel 27-29"},
        {"Laser_power", "750"},
        {"Vitcarton", "55"},
        {"Ldecoupe", "2.8"},
        {"Dist_notes", "4.25"},
        {"Talon", "6"},
        {"duree_trou_poincon", "0.61"},
        {"duree_metre_laser", "123.4567"},
        {"Transposition", "-3"},
        {"Sans_percussions", "1"},
        {"Merge_overlaps", "1"},
        {"Min_gap", "1,2"},
        {"Cutting_order", "shortest"},
    };
    for (const auto &[key, value] : varnel)
        Stored(key, value);
    Load();
    EXPECT_EQ(Save(), varnel);
    // The whole save ends in a single flush, not one for each key.
    EXPECT_EQ(Store.Flushes, 1);
}

TEST_F(Keys_fixture, the_kestrow_scale_round_trips_its_own_keys_and_leaves_the_plain_ones) {
    const Writes kestrow_dimensions = {{"BassesKW", "5"},
                                       {"VitcartonKW", "58"},
                                       {"LdecoupeKW", "3.5"},
                                       {"Dist_notesKW", "6.1"},
                                       {"TalonKW", "9"}};
    Stored("Standard", "Kestrow 20");
    Stored("Type_machine", "Punch");
    Stored("Vitcarton", "1"); // the plain keys are not read for the Kestrow scale
    for (const auto &[key, value] : kestrow_dimensions)
        Stored(key, value);
    Load();
    // Both scales share the record's fields and differ only in the keys, so the 58 stored under
    // VitcartonKW lands in Vitcarton.
    EXPECT_EQ(Record.Vitcarton, "58");
    const Writes written = Save();
    // Fourteen entries, Port to Laser_power, come before the dimensions and seven, from
    // duree_trou_poincon on, come after. A key added on either side shifts these offsets.
    const Writes dimensions(written.begin() + 14, written.end() - 7);
    EXPECT_EQ(dimensions, kestrow_dimensions);
    EXPECT_EQ(Store.Values["Startup/Vitcarton"], "1");
}

TEST_F(Keys_fixture, keys_load_in_their_order_with_the_shown_machine_first) {
    const std::vector<std::string> laser = {"Port",
                                            "Type_machine",
                                            "VitesseF",
                                            "OrigineX",
                                            "VitesseF_poin",
                                            "OrigineX_poin",
                                            "Laser_power",
                                            "Lgponts",
                                            "Dist_ponts",
                                            "Fourchette",
                                            "Laser_mode",
                                            "L_poincon",
                                            "Gen_entete",
                                            "Standard",
                                            "Vitcarton",
                                            "Ldecoupe",
                                            "Dist_notes",
                                            "Talon",
                                            "duree_trou_poincon",
                                            "duree_metre_laser",
                                            "Transposition",
                                            "Sans_percussions",
                                            "Merge_overlaps",
                                            "Min_gap",
                                            "Cutting_order"};
    // Nothing is stored, yet every key is still asked for, and the scale stays the Varnel one with
    // its four plain dimension keys.
    Load();
    EXPECT_EQ(Store.Reads, laser);

    Keys_rig punch_case;
    punch_case.Stored("Type_machine", "Punch");
    punch_case.Stored("Standard", "Kestrow 20");
    punch_case.Load();
    std::vector<std::string> punch = laser;
    // Entries 2 and 3 are the laser's speed and origin, 4 and 5 the punch's. Swapping the pairs
    // puts the shown machine's first.
    std::swap_ranges(punch.begin() + 2, punch.begin() + 4, punch.begin() + 4);
    // Entries 14 to 17 are the four plain dimensions, replaced at the same place by the five
    // Kestrow ones.
    punch.erase(punch.begin() + 14, punch.begin() + 18);
    punch.insert(punch.begin() + 14,
                 {"BassesKW", "VitcartonKW", "LdecoupeKW", "Dist_notesKW", "TalonKW"});
    EXPECT_EQ(punch_case.Store.Reads, punch);
    EXPECT_EQ(punch_case.Dialog.Inputs().VitesseF, "8000"); // the punch's speed is shown
    // The laser's speed is read after the punch's and goes to its own field, without disturbing
    // the 8000 in the input.
    EXPECT_EQ(punch_case.Record.VitesseF, "800");
}

// The note choices start at nothing changed, and a flag that is not 1 saves as 0.
TEST_F(Keys_fixture, the_note_choices_default_to_no_change_and_the_flag_saves_as_a_whole_number) {
    Load();
    const Reglages_values defaults = Read_values(Record);
    EXPECT_EQ(defaults.Transposition, 0);
    EXPECT_FALSE(defaults.Without_percussions);
    // The sign is accepted, the fraction dropped and the words after the number ignored, which
    // gives 7.
    Stored("Transposition", "+7.4 semitones");
    Stored("Sans_percussions", "yes");
    Load();
    EXPECT_EQ(Read_values(Record).Transposition, 7);
    EXPECT_FALSE(Read_values(Record).Without_percussions);
    // The limit applies when the values are read: -500 gives -127.
    Record.Transposition = "-500";
    EXPECT_EQ(Read_values(Record).Transposition, -127);
    const Writes written = Save();
    // The stored "yes" isn't written back as it stood, unlike most texts: the flag is saved as 1
    // or 0.
    EXPECT_NE(std::find(written.begin(), written.end(),
                        std::pair<std::string, std::string>{"Sans_percussions", "0"}),
              written.end());
}

// The roll choices start off: today's layout and order; a gap reads as millimetres kept
// within what a roll can give, and only the exact word picks the other order.
TEST_F(Keys_fixture, the_roll_choices_default_to_off_and_read_within_their_limits) {
    Load();
    const Reglages_values defaults = Read_values(Record);
    EXPECT_FALSE(defaults.Merge_overlaps);
    EXPECT_EQ(defaults.Min_gap, 0.0);
    EXPECT_FALSE(defaults.Shortest_order);
    EXPECT_EQ(Record.Cutting_order, "bands");
    Stored("Merge_overlaps", "1");
    Stored("Min_gap", "1.5 mm");
    // The capital letter is enough to miss the exact word, so the order stays the default one.
    Stored("Cutting_order", "Shortest");
    Load();
    EXPECT_TRUE(Read_values(Record).Merge_overlaps);
    EXPECT_EQ(Read_values(Record).Min_gap, 1.5);
    EXPECT_FALSE(Read_values(Record).Shortest_order);
    Record.Min_gap = "-3";
    EXPECT_EQ(Read_values(Record).Min_gap, 0.0);
    Record.Min_gap = "500";
    EXPECT_EQ(Read_values(Record).Min_gap, Min_gap_max);
    Record.Cutting_order = "shortest";
    EXPECT_TRUE(Read_values(Record).Shortest_order);
    Record.Merge_overlaps = "yes";
    const Writes written = Save();
    // The limit on the gap belongs to reading alone: 500 is saved as typed although it reads as
    // Min_gap_max. The "yes" of the overlap flag, in contrast, is saved as 0.
    EXPECT_EQ(Writes(written.end() - 3, written.end()),
              (Writes{{"Merge_overlaps", "0"}, {"Min_gap", "500"}, {"Cutting_order", "shortest"}}));
}

TEST_F(Keys_fixture, an_unreadable_key_is_skipped_and_the_others_still_load) {
    Stored("Lgponts", "2");
    Stored("Fourchette", "40");
    Stored("Gen_entete", "yes"); // no whole number: the box keeps its state
    // The names carry the section, as in the store's values. Both keys are skipped even though
    // Lgponts has a stored value, so the record keeps its initial 1.5 and not 2.
    Store.Unreadable = {"Startup/Lgponts", "Startup/Standard"};
    Load();
    EXPECT_EQ(Record.Lgponts, "1.5");
    EXPECT_EQ(Record.Standard, "Varnel 27-29");
    EXPECT_EQ(Record.Fourchette, "40");
    EXPECT_EQ(Record.Gen_entete, "1");
    EXPECT_EQ(Record.Vitcarton, "60");
}

TEST_F(Keys_fixture, a_personal_scale_reads_no_dimension_and_saves_under_the_plain_keys) {
    Stored("Standard", "My organ");
    Stored("Talon", "9");
    Load();
    EXPECT_EQ(Record.Talon, "6.3");
    // A stored Talon of 9 is there to be found, so its absence from the reads shows that the
    // dimension keys are passed over for this scale.
    for (const std::string &key : Store.Reads)
        EXPECT_NE(key, "Talon");
    const Writes written = Save();
    // Entry 17 is the last of the four plain dimensions. The 6.3 in the record is written under
    // the key that held 9.
    EXPECT_EQ(written[17], (std::pair<std::string, std::string>{"Talon", "6.3"}));
}
