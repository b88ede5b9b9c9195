// The playback over the recording MIDI output and the fake clock: timing, marks, Stop,
// the scrolling timer and the failures the user must hear about.
#include "../view/View_fixture.h"
#include "platform/fake/Fake_midi.h"
#include "preview/Midi_preview.h"
#include "preview/Short_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tamvik {
namespace {

using Kind = Fake_midi_output::Kind;

const std::vector<Play_event> Four_items{
    {0, 60, true}, {500, 60, false}, {500, 62, true}, {1000, 62, false}};

struct Playback : ::testing::Test {
    test::View_fixture V;
    Fake_midi_output Midi{V.Clock};
    Preview_state Etat;
    std::vector<Play_event> Liste = Four_items;
    Roll_view_context View = V.Context();
    Preview_context Ctx{Etat, Midi, Liste, V.Parameters, View, V.Lecture_en_cours};

    Playback() {
        V.Piece.Longueur_nom = 12;
        V.Holes = {{0, 0, 60000, true}}; // a roll of 3.6 m under the music: the view scrolls on it
        Redessine(View);
    }
    // Clicks Play and runs the fake clock until the playback has ended; the clock's time it took.
    int64_t Play() {
        bool ended = false;
        const int64_t start = V.Clock.Elapsed;
        Play_piece_Click(Ctx, [&] { ended = true; });
        EXPECT_TRUE(V.Clock.Run_until([&] { return ended; }, 3'600'000));
        V.Clock.Advance(Playback_tick_ms); // the scrolling timer's last tick sees the end
        return V.Clock.Elapsed - start - Playback_tick_ms;
    }
    int Count(Kind kind) const {
        int n = 0;
        for (const auto &r : Midi.Journal)
            n += r.What == kind;
        return n;
    }
};

struct Expected {
    int64_t Time_ms; // ms after the first message heard
    uint32_t Message;
};

struct Marks_case {
    const char *Name;
    double Debut, Fin;
    std::vector<Expected> Heard;
    bool Closed_at_end; // the end mark stopped it: 128 note offs, then the output closed
};

struct Playback_marks : Playback, ::testing::WithParamInterface<Marks_case> {};

constexpr uint32_t Pc = Message_program(79, 0);

TEST_P(Playback_marks, sends_each_item_after_the_gap_from_the_previous_one) {
    const Marks_case &c = GetParam();
    V.Piece.Marque_debut = c.Debut;
    V.Piece.Marque_fin = c.Fin;
    Play();

    std::vector<Expected> expected = c.Heard;
    if (c.Closed_at_end)
        for (int note = 0; note < 128; ++note)
            expected.push_back({expected.back().Time_ms, Message_note_off(0, note)});
    const auto heard = Midi.Heard();
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].Message, expected[i].Message) << i;
        if (i == 0)
            continue;
        // The gap of the list, measured on the multimedia clock from the previous message.
        const int64_t gap = heard[i].Time_ms - heard[i - 1].Time_ms;
        const int64_t nominal = expected[i].Time_ms - expected[i - 1].Time_ms;
        EXPECT_EQ(gap, nominal) << i;
    }
    EXPECT_EQ(Midi.Journal.back().What == Kind::Close, c.Closed_at_end);
    EXPECT_EQ(Midi.Is_open, !c.Closed_at_end);

    // Rendering to a file sends the same messages at the list's own times.
    const auto plan = Messages_playback(Liste, c.Debut, c.Fin);
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].Message, expected[i].Message) << i;
        EXPECT_EQ(plan[i].Time_ms, expected[i].Time_ms) << i;
    }
    EXPECT_FALSE(V.Lecture_en_cours);
    EXPECT_FALSE(Etat.Timer2_enabled);
    EXPECT_EQ(V.Loop.Running(), 0); // the scrolling timer ended with the playback
}

INSTANTIATE_TEST_SUITE_P(
    Four_item_list, Playback_marks,
    ::testing::Values(
        // The first item is played like every other, at once.
        Marks_case{"no_marks",
                   0,
                   Marque_fin_unset,
                   {{0, Pc},
                    {0, Message_note_on(0, 60, 127)},
                    {500, Message_note_off(0, 60)},
                    {500, Message_note_on(0, 62, 127)},
                    {1000, Message_note_off(0, 62)}},
                   false},
        Marks_case{"start_mark_600",
                   600,
                   Marque_fin_unset,
                   {{0, Pc}, {0, Message_note_off(0, 62)}},
                   false},
        Marks_case{"end_mark_500",
                   0,
                   500,
                   {{0, Pc}, {0, Message_note_on(0, 60, 127)}, {500, Message_note_off(0, 60)}},
                   true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(Playback, without_an_end_mark_a_piece_longer_than_500_s_plays_to_its_end) {
    Liste.push_back({600000, 64, true});
    Liste.push_back({600500, 64, false});
    Play();
    const auto heard = Midi.Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().Message, Message_note_off(0, 64));
    EXPECT_EQ(heard.back().Time_ms - heard.front().Time_ms, 600500);
}

TEST_F(Playback, zooms_to_4_28_and_scrolls_to_the_first_played_event) {
    Liste.push_back({2000, 64, true});
    V.Piece.Marque_debut = 600; // first played: 1000 ms, 60 mm at 60 mm/s
    Play_piece_Click(Ctx);      // the first event is played before the click returns
    EXPECT_EQ(V.View.Facteur_zoom, Playback_zoom);
    EXPECT_EQ(Etat.Cible_defilement, 64); // 60 mm x 4.28 / 4 = 64.2
    EXPECT_EQ(V.View.Scroll_value, 64);
}

TEST_F(Playback, stop_during_a_long_note_closes_at_once_and_ends_the_playback_at_once) {
    Liste = {{0, 60, true}, {60000, 60, false}, {60000, 62, true}};
    for (const int stop_at : {1, 2, 100, 59999}) {
        SCOPED_TRACE(stop_at);
        Midi.Journal.clear();
        V.Clock.Start_timer(stop_at, [&] { Stop_playback_Click(Ctx); });
        const int32_t start = V.Clock.Now;
        EXPECT_EQ(Play(), stop_at); // the minute-long note is not waited out
        const auto heard = Midi.Heard();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[1].Message, Message_note_on(0, 60, 127));
        // Init_Midi's close, Stop's close at once, the playback's close after its 128 note offs.
        std::vector<int32_t> closes;
        for (const auto &r : Midi.Journal)
            if (r.What == Kind::Close)
                closes.push_back(r.Time_ms - start);
        ASSERT_EQ(closes.size(), 3u);
        EXPECT_EQ(closes[1], stop_at);
        EXPECT_EQ(closes[2], stop_at);
        EXPECT_EQ(Midi.Journal.back().What, Kind::Close);
        EXPECT_EQ(Count(Kind::Message), 2 + 128);
        EXPECT_TRUE(Etat.Arret_lecture);
        EXPECT_FALSE(Etat.Timer2_enabled);
        EXPECT_FALSE(V.Lecture_en_cours);
        EXPECT_EQ(V.Loop.Running(), 0);
    }
}

TEST_F(Playback, without_a_piece_nothing_happens_and_nothing_is_said) {
    V.Piece.Longueur_nom = 0;
    Play_piece_Click(Ctx);
    V.Clock.Advance(1000);
    EXPECT_TRUE(Midi.Journal.empty());
    EXPECT_TRUE(V.Messages.Text.empty());
    EXPECT_EQ(V.View.Facteur_zoom, 3);
}

TEST_F(Playback, a_device_that_cannot_be_opened_is_said_once_with_the_reason) {
    Midi.Refusal = "Connection refused";
    Play();
    EXPECT_EQ(V.Messages.Text, "No MIDI output could be opened: Connection refused\r\n");
    EXPECT_TRUE(Midi.Heard().empty());
    EXPECT_FALSE(V.Lecture_en_cours); // the playback still ran its course and ended
}

TEST_F(Playback, the_click_returns_at_once_and_a_second_play_runs_after_it_and_is_ignored) {
    bool in_click = true;
    bool nested = true;
    V.Clock.Start_timer(50, [&] {
        nested = in_click;
        EXPECT_TRUE(V.Lecture_en_cours);
        Play_piece_Click(Ctx);
    });
    bool ended = false;
    Play_piece_Click(Ctx, [&] { ended = true; });
    in_click = false;
    EXPECT_EQ(V.Clock.Elapsed, 0);
    EXPECT_TRUE(V.Lecture_en_cours);
    EXPECT_EQ(Midi.Heard().size(), 2u); // the program change and the first note
    EXPECT_TRUE(V.Clock.Run_until([&] { return ended; }, 2000));
    EXPECT_FALSE(nested);
    EXPECT_EQ(Count(Kind::Open), 1);
    EXPECT_EQ(Midi.Heard().size(), 5u);
}

TEST_F(Playback, a_gap_of_more_than_32767_ms_is_waited_in_full) {
    Liste = {{0, 60, true}, {40000, 60, false}};
    for (const int32_t now : {1000, INT32_MAX - 10000}) { // the second wraps the counter
        Midi.Journal.clear();
        V.Clock.Now = now;
        Play();
        const auto heard = Midi.Heard();
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(Etat.Ecart_evenement, 40000);
        EXPECT_EQ(int64_t(uint32_t(heard[2].Time_ms) - uint32_t(heard[1].Time_ms)), 40000) << now;
    }
}

TEST_F(Playback, timer2_puts_the_view_where_the_music_is_at_most_at_the_item_awaited) {
    struct Case {
        int Ms_since_sent;
        int32_t View_before, View_after;
    };
    // At 60 mm/s and zoom 4.28 a scroll unit is 15.6 ms of music.
    const Case cases[] = {{0, 0, 64},      // 1000 ms: 60 mm x 4.28 / 4 = 64.2
                          {500, 0, 96},    // 1500 ms: 96.3
                          {1500, 0, 128},  // no further than the item awaited at 2000 ms
                          {500, 500, 500}, // a view the user moved ahead waits for the music
                          {500, 90, 96}};  // one moved back goes to it again
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Ms_since_sent);
        V.View.Facteur_zoom = Playback_zoom;
        V.View.Scroll_value = c.View_before;
        Etat.Timer2_enabled = true;
        Etat.Played_time = 1000;
        Etat.Next_time = 2000;
        Etat.Send_ms = V.Clock.Now - c.Ms_since_sent;
        Timer2_Timer(Ctx);
        EXPECT_EQ(V.View.Scroll_value, c.View_after);
        Etat.Timer2_enabled = false; // a tick after the timer stopped moves nothing
        V.View.Scroll_value = 0;
        Timer2_Timer(Ctx);
        EXPECT_EQ(V.View.Scroll_value, 0);
    }
}

TEST_F(Playback, the_view_follows_the_music_at_the_roll_speed_and_stops_at_its_end) {
    Liste.clear();
    for (int32_t t = 0; t < 30000; t += 250) // 30 s of eighth notes: 1.8 m of roll
        Liste.insert(Liste.end(), {{t, 60, true}, {t + 200, 60, false}});
    struct Sample {
        int64_t Music_ms;
        int32_t View;
    };
    std::vector<Sample> samples;
    int64_t first = 0;
    std::function<void()> sample = [&] {
        if (!V.Lecture_en_cours)
            return;
        samples.push_back({V.Clock.Elapsed - first, V.View.Scroll_value});
        V.Clock.Start_timer(37, sample);
    };
    V.Clock.Start_timer(1, sample);
    first = V.Clock.Elapsed;
    const double zoom = V.View.Facteur_zoom;
    Play();
    ASSERT_GT(samples.size(), 700u);
    // Within 2 % of the music, or the scroll unit the view moves by and one 2 ms tick.
    const double mm_per_unit = Units_per_step / Playback_zoom;
    const double one_step = mm_per_unit + Playback_tick_ms * 60.0 / 1000;
    for (const Sample &p : samples) {
        const double music_mm = p.Music_ms * 60.0 / 1000;
        EXPECT_NEAR(p.View * mm_per_unit, music_mm, std::max(0.02 * music_mm, one_step))
            << p.Music_ms;
    }
    // The last sound at 29 950 ms: the view stops there, at the roll's last hole, and the
    // zoom is given back with the same place at the left edge.
    EXPECT_EQ(Etat.Cible_defilement, std::floor(29950 * 0.06 * Playback_zoom / 4));
    EXPECT_EQ(V.View.Facteur_zoom, zoom);
    EXPECT_EQ(V.View.Scroll_value, Round_to_int32(Etat.Cible_defilement * zoom / Playback_zoom));
}

TEST_F(Playback, the_zoom_is_given_back_at_the_end_and_after_stop) {
    V.View.Facteur_zoom = 5;
    Play();
    EXPECT_EQ(V.View.Facteur_zoom, 5);
    V.View.Facteur_zoom = 2;
    Play_piece_Click(Ctx);
    EXPECT_EQ(V.View.Facteur_zoom, Playback_zoom);
    V.Clock.Advance(100);
    Stop_playback_Click(Ctx);
    V.Clock.Run_pending();
    EXPECT_FALSE(V.Lecture_en_cours);
    EXPECT_EQ(V.View.Facteur_zoom, 2);
}

} // namespace
} // namespace tamvik
