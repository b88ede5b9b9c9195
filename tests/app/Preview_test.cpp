// The playback from the main window: the key "p", the Stop button, the chosen output
// kept in the store and closed at shutdown, and the handlers that run while it plays.
#include "Form1_fixture.h"
#include "preview/Midi_choice.h"
#include "preview/Short_messages.h"
#include "view/Roll_window.h"

#include <functional>

namespace tamvik::testing {
namespace {

struct Preview : Form1_fixture {
    void Piece_with(std::vector<Play_event> list) {
        Port.Existing = {3};
        Form.Form_Load();
        Open_piece &opened = Arrange::Opened(Form);
        opened.Piece.Longueur_nom = 5;
        opened.Generation.Parameters.Vitesse_carton = 60;
        opened.Generation.Liste_play = std::move(list);
    }
    // Runs the window's loop on the fake clock until the playback has ended.
    bool Until_the_end(int64_t limit_ms = 600'000) {
        return Clock.Run_until([&] { return !Form.Lecture_en_cours(); }, limit_ms);
    }
};

TEST_F(Preview, the_key_p_plays_the_piece_and_the_stop_button_ends_it) {
    Piece_with({{0, 60, true}, {30000, 60, false}});
    int shown = 0;
    Form.Set_window_hooks({.Show_state = [&] { ++shown; }});
    Clock.Start_timer(20, [&] {
        EXPECT_TRUE(Form.Preview().Timer2_enabled);
        Form.Stop_button_Click();
    });
    const int32_t start = Clock.Now;
    Form.Form_KeyDown(P_key, 0, false);
    EXPECT_EQ(Clock.Now, start); // the key returns at once, the playback runs on the loop
    EXPECT_TRUE(Form.Lecture_en_cours());
    ASSERT_TRUE(Until_the_end());
    EXPECT_EQ(Clock.Now - start, 20); // not the 30 s of the note
    const auto heard = Midi.Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Message, Message_program(79, 0));
    EXPECT_EQ(heard[1].Message, Message_note_on(0, 60, 127));
    EXPECT_FALSE(Midi.Is_open);
    EXPECT_EQ(shown, 1);                    // the window is told the playback ended
    EXPECT_EQ(Form.View().Facteur_zoom, 3); // and the zoom is given back
    Form.Stop_button_Click();               // no playback: the playback branch does nothing
    EXPECT_EQ(Midi.Journal.back().What, Fake_midi_output::Kind::Close);
}

TEST_F(Preview, an_open_or_another_play_during_a_playback_runs_outside_it) {
    Piece_with({{0, 60, true}, {500, 60, false}, {500, 62, true}, {1000, 62, false}});
    bool in_key = true;
    std::vector<bool> nested;
    Clock.Start_timer(100, [&] {
        nested.push_back(in_key);
        Form.Open_midi_Click(); // refused while the piece plays: the piece stays
    });
    Clock.Start_timer(700, [&] {
        nested.push_back(in_key);
        Form.Form_KeyDown(P_key, 0, false);
    });
    Form.Form_KeyDown(P_key, 0, false);
    in_key = false;
    ASSERT_TRUE(Until_the_end());
    EXPECT_EQ(nested, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Boxes.Open_folders.empty());
    EXPECT_NE(Form.Messages().Text.find("Open midi file...: not while the piece is playing"),
              std::string::npos);
    const auto heard = Midi.Heard();
    ASSERT_EQ(heard.size(), 5u); // the second play was ignored, the first went on to the end
    EXPECT_EQ(heard[4].Time_ms - heard[0].Time_ms, 1000);
}

TEST_F(Preview,
       the_view_follows_the_demo_piece_at_the_roll_speed_on_the_roll_and_gives_the_zoom_back) {
    Form.Form_Load();
    const std::string demo = std::string(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    Boxes.Open_answers.push_back({{demo}, "frere-jacques.mid"});
    Form.Open_midi_Click();
    const std::vector<Play_event> &list = Form.Generation().Liste_play;
    ASSERT_GT(list.size(), 100u);
    const double speed = Form.Generation().Parameters.Vitesse_carton; // mm/s
    const double zoom = Form.View().Facteur_zoom;
    struct Sample {
        double Music_ms; // list time of the music heard now
        int32_t View;
        double Band; // drawing units of the roll drawn
    };
    std::vector<Sample> samples;
    const int64_t start = Clock.Elapsed;
    std::function<void()> sample = [&] {
        if (!Form.Lecture_en_cours())
            return;
        samples.push_back({list.front().Time + double(Clock.Elapsed - start),
                           Form.View().Scroll_value, Band_length(Form.View())});
        Clock.Start_timer(50, sample);
    };
    Clock.Start_timer(50, sample);
    Form.Form_KeyDown(P_key, 0, false);
    ASSERT_TRUE(Until_the_end());
    const double music_ms = list.back().Time - list.front().Time;
    EXPECT_EQ(Clock.Elapsed - start, int64_t(music_ms)); // the notes kept their times
    ASSERT_GT(samples.size(), size_t(music_ms / 50) - 2);
    // Within 2 % of the music, or the scroll unit the view moves by and one 2 ms tick.
    const double mm_per_unit = Units_per_step / Playback_zoom;
    const double one_step = mm_per_unit + Playback_tick_ms * speed / 1000;
    for (const Sample &p : samples) {
        const double music_mm = p.Music_ms * speed / 1000;
        EXPECT_NEAR(p.View * mm_per_unit, music_mm, std::max(0.02 * music_mm, one_step))
            << p.Music_ms;
        EXPECT_LE(p.View * Units_per_step, p.Band) << p.Music_ms; // the left edge is on the roll
    }
    EXPECT_EQ(Form.View().Facteur_zoom, zoom);
}

TEST_F(Preview, the_chosen_output_is_kept_in_the_store_and_closed_at_shutdown) {
    Stored(Midi_output_key, "USB MIDI:Port 1");
    Piece_with({{0, 60, true}, {500, 60, false}});
    EXPECT_EQ(Form.Midi_output(), "USB MIDI:Port 1");
    Form.Play_piece_Click();
    ASSERT_TRUE(Until_the_end());
    EXPECT_EQ(Midi.Chosen, "USB MIDI:Port 1");
    EXPECT_TRUE(Midi.Is_open); // the list simply ended: the output stays open
    Form.Choose_midi_output("");
    EXPECT_FALSE(Midi.Is_open); // the previous output is closed when another is chosen
    Form.Play_piece_Click();
    ASSERT_TRUE(Until_the_end());
    EXPECT_EQ(Midi.Chosen, "");
    EXPECT_TRUE(Midi.Is_open);
    Form.Quit_Click();
    EXPECT_FALSE(Midi.Is_open);
    EXPECT_EQ(Written(Midi_output_key), "");
}

TEST_F(Preview, quitting_during_a_playback_ends_it_at_once) {
    Piece_with({{0, 60, true}, {60000, 60, false}});
    Clock.Start_timer(10, [&] { Form.Quit_Click(); });
    const int32_t start = Clock.Now;
    Form.Play_piece_Click();
    ASSERT_TRUE(Until_the_end());
    EXPECT_EQ(Clock.Now - start, 10);
    EXPECT_FALSE(Midi.Is_open);
}

} // namespace
} // namespace tamvik::testing
