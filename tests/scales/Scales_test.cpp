#include "platform/fake/Fakes.h"
#include "scales/Scales.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Scale_fixture : ::testing::Test {
    Reglages record;
    // Built on the record above, so the record has to be declared, and so constructed, first.
    Form2 dialog{record, {}};
    Scale_record scale;
    Fake_messages messages;

    void Pick(const std::string &name) {
        dialog.Standard_Change(name);
        // A failed ASSERT leaves only Pick, not the test that called it, so the checks after a
        // failed pick still run.
        ASSERT_TRUE(Def_standard(dialog, record, scale, messages));
    }
};

} // namespace

TEST_F(Scale_fixture, notes_find_the_first_track_that_plays_them) {
    Pick(Varnel_name);
    const struct {
        int note;
        std::optional<int> track;
    } varnel[] = {{57, 0}, {48, 1}, {68, 28}, {86, 27}, {85, std::nullopt}, {0, std::nullopt}};
    for (const auto &c : varnel)
        EXPECT_EQ(Track_of_note(scale, Read_values(record), c.note), c.track) << c.note;

    Pick(Kestrow_name);
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 53), 0);
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 86), 19);
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 54), std::nullopt);
}

TEST_F(Scale_fixture, a_note_named_twice_goes_to_the_lower_track_and_unused_entries_are_not_read) {
    Pick(Varnel_name);
    scale.Notes_standard[3] = 60;  // track 5 also plays 60
    scale.Notes_standard[30] = 99; // beyond the 29 active tracks
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 60), 3);
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 99), std::nullopt);
    record.nb_notes = "200"; // a count beyond the table never reads past it
    EXPECT_EQ(Track_of_note(scale, Read_values(record), 12345), std::nullopt);
}

TEST_F(Scale_fixture, the_table_of_tracks_gives_what_the_lookup_of_each_note_gives) {
    auto agree = [&] {
        const std::vector<int16_t> table = Tracks_of_notes(scale, Read_values(record), 1000);
        ASSERT_EQ(table.size(), 1000u);
        for (int note = 0; note < 1000; ++note)
            ASSERT_EQ(table[static_cast<std::size_t>(note)],
                      Track_of_note(scale, Read_values(record), note).value_or(-1))
                << note;
    };
    Pick(Kestrow_name);
    agree();
    Pick(Varnel_name);
    scale.Notes_standard[3] = 60;  // twice: the lower track
    scale.Notes_standard[30] = 99; // beyond the active tracks
    scale.Notes_standard[1] = -5;  // no note number
    agree();
    record.nb_notes = "200";
    agree();
    record.nb_notes = "0";
    agree();
}

TEST_F(Scale_fixture, applying_a_scale_again_resets_the_dimensions_edited_since) {
    Pick(Kestrow_name);
    EXPECT_TRUE(scale.Standard_KW);
    const Reglages applied = record;
    dialog.Vitcarton_Change("45");
    dialog.Talon_Change("12");
    dialog.BassesKW_Change("7");
    // Same name as before: applying it must not be skipped just because the record already holds
    // it.
    Pick(Kestrow_name);
    EXPECT_EQ(record.Vitcarton, applied.Vitcarton);
    EXPECT_EQ(record.Talon, applied.Talon);
    EXPECT_EQ(record.BassesKW, applied.BassesKW);
    // Through the dialog: what it shows is what the record holds.
    EXPECT_EQ(dialog.Inputs().Talon, record.Talon);
    EXPECT_EQ(dialog.Inputs().Ldecoupe, record.Ldecoupe);

    Pick(Varnel_name);
    EXPECT_FALSE(scale.Standard_KW);
    EXPECT_NE(record.nb_notes, applied.nb_notes);
    EXPECT_EQ(record.BassesKW, applied.BassesKW); // the Varnel scale leaves the bass width alone
    // One line for each Pick, the repeated one included.
    EXPECT_EQ(messages.Text, "Standard Kestrow 20 notes\r\nStandard Kestrow 20 notes\r\n"
                             "Standard 27-29 notes Varnel\r\n");
}

TEST_F(Scale_fixture, a_name_that_is_not_built_in_is_left_to_the_scale_files) {
    dialog.Standard_Change("varnel 27-29"); // names compare exactly
    EXPECT_FALSE(Def_standard(dialog, record, scale, messages));
    EXPECT_TRUE(messages.Text.empty());
}
