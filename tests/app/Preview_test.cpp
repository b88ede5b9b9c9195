// The playback from the main window: the key "p", the Stop button, the chosen output
// kept in the store and closed at shutdown.
#include "Form1_fixture.h"
#include "preview/Midi_choice.h"
#include "preview/Short_messages.h"

namespace tamvik::testing {
namespace {

struct Preview : Form1_fixture {
    void Piece_with(std::vector<Play_event> list) {
        Port.Existing = {3};
        Form.Form_Load();
        Form.Piece.Longueur_nom = 5;
        Form.Generation.Parametres.Vitesse_carton = 60;
        Form.Generation.Liste_play = std::move(list);
    }
};

TEST_F(Preview, the_key_p_plays_the_piece_and_the_stop_button_ends_it) {
    Piece_with({{0, 60, true}, {30000, 60, false}});
    int passes = 0;
    Pump.On_pass = [&] {
        if (Form.Lecture.Timer2_enabled && ++passes == 20)
            Form.Stop_button_Click();
    };
    const int32_t start = Clock.Now;
    Form.Form_KeyDown(Touche_P, 0, false);
    EXPECT_LT(Clock.Now - start, 1000); // not the 30 s of the note
    const auto heard = Midi.Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Message, Message_programme(79, 0));
    EXPECT_EQ(heard[1].Message, Message_note_on(0, 60, 127));
    EXPECT_FALSE(Midi.Ouvert);
    EXPECT_FALSE(Form.Lecture_en_cours);
    EXPECT_EQ(Form.Vue.Facteur_zoom, Zoom_lecture);
    Form.Stop_button_Click(); // no playback: the playback branch does nothing
    EXPECT_EQ(Midi.Journal.back().Quoi, Fake_midi_output::Kind::Close);
}

TEST_F(Preview, the_chosen_output_is_kept_in_the_store_and_closed_at_shutdown) {
    Stored(Cle_sortie_midi, "USB MIDI:Port 1");
    Piece_with({{0, 60, true}, {500, 60, false}});
    EXPECT_EQ(Form.Sortie_midi, "USB MIDI:Port 1");
    Form.Play_morceau_Click();
    EXPECT_EQ(Midi.Choisi, "USB MIDI:Port 1");
    EXPECT_TRUE(Midi.Ouvert); // the list simply ended: the output stays open
    Form.Choisit_sortie_midi("");
    EXPECT_FALSE(Midi.Ouvert); // the previous output is closed when another is chosen
    Form.Play_morceau_Click();
    EXPECT_EQ(Midi.Choisi, "");
    EXPECT_TRUE(Midi.Ouvert);
    Form.quitter_Click();
    EXPECT_FALSE(Midi.Ouvert);
    EXPECT_EQ(Written(Cle_sortie_midi), "");
}

TEST_F(Preview, quitting_during_a_playback_ends_it_at_once) {
    Piece_with({{0, 60, true}, {60000, 60, false}});
    Pump.On_pass = [&] {
        if (Form.Lecture.Timer2_enabled)
            Form.quitter_Click();
    };
    const int32_t start = Clock.Now;
    Form.Play_morceau_Click();
    EXPECT_LT(Clock.Now - start, 100);
    EXPECT_FALSE(Form.Lecture_en_cours);
    EXPECT_FALSE(Midi.Ouvert);
}

} // namespace
} // namespace tamvik::testing
