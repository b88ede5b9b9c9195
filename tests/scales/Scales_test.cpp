#include "scales/Scales.h"
#include "platform/fake/Fakes.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

struct Scale_fixture : ::testing::Test {
    Reglages record;
    Form2 dialog{record, {}};
    Scale_record scale;
    Fake_messages messages;

    void Pick(const std::string &name) {
        dialog.Standard_Change(name);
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
        EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), c.note), c.track) << c.note;

    Pick(Kestrow_name);
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 53), 0);
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 86), 19);
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 54), std::nullopt);
}

TEST_F(Scale_fixture, a_note_named_twice_goes_to_the_lower_track_and_unused_entries_are_not_read) {
    Pick(Varnel_name);
    scale.Notes_standard[3] = 60; // track 5 also plays 60
    scale.Notes_standard[30] = 99; // beyond the 29 active tracks
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 60), 3);
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 99), std::nullopt);
    record.nb_notes = "200"; // a count beyond the table never reads past it
    EXPECT_EQ(Track_of_note(scale, Lit_valeurs(record), 12345), std::nullopt);
}

TEST_F(Scale_fixture, applying_a_scale_sets_its_dimensions_and_message) {
    Pick(Kestrow_name);
    EXPECT_TRUE(scale.Standard_KW);
    EXPECT_EQ(record.BassesKW, "4");
    EXPECT_EQ(record.Vitcarton, "60");
    EXPECT_EQ(record.Ldecoupe, "4");
    EXPECT_EQ(record.Dist_notes, "6");
    EXPECT_EQ(record.Talon, "10");
    EXPECT_EQ(record.nb_notes, "20");
    EXPECT_EQ(record.longueur_pli, "0");
    EXPECT_DOUBLE_EQ(scale.Echelle_largeur, 2.7);
    Pick(Varnel_name);
    EXPECT_FALSE(scale.Standard_KW);
    EXPECT_EQ(record.Ldecoupe, "3");
    EXPECT_EQ(record.BassesKW, "4"); // the Varnel scale leaves the bass width alone
    EXPECT_EQ(record.longueur_pli, "160");
    EXPECT_EQ(messages.Text, "Standard Kestrow 20 notes\r\nStandard 27-29 notes Varnel\r\n");
}

TEST_F(Scale_fixture, a_name_that_is_not_built_in_is_left_to_the_scale_files) {
    dialog.Standard_Change("varnel 27-29"); // names compare exactly
    EXPECT_FALSE(Def_standard(dialog, record, scale, messages));
    EXPECT_TRUE(messages.Text.empty());
}
