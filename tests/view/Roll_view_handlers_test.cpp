#include "View_fixture.h"

#include "view/Roll_colours.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tamvik;
using namespace tamvik::test;

namespace {

// Records every placement the handlers ask for, as scroll values.
struct Placements {
    std::vector<double> Values;
    int Repaints = 0;
    void Hook(Roll_view_context &ctx) {
        ctx.Hooks.Panneaux_deplaces = [this, &ctx] {
            ++Repaints;
            Values.push_back(-ctx.View.Strip_left[1] / Units_per_step);
        };
    }
};

// About 12 m of roll in bands of two holes: three strips at zoom 3.
void Long_piece(View_fixture &f) {
    for (int32_t s = 0; s < 200000; s += 2000) {
        f.Holes.push_back({s, int16_t(s / 2000 % 29), s + 700, true});
        f.Holes.push_back({s + 100, int16_t((s / 2000 + 7) % 29), s + 1500, false});
    }
}

} // namespace

TEST(Picture_MouseDown, a_left_click_turns_the_strip_position_into_a_mark) {
    struct Case {
        int Strip;
        bool Modifier;
        double Expected_mm; // (x + drawn lengths of the strips before) / zoom
    };
    const Case cases[] = {{1, false, 100}, {1, true, 100}, {3, false, (300 + 15000 + 12000) / 3.0}};
    for (const Case &c : cases) {
        View_fixture f;
        f.View.Largeur_panneau[1] = 15000;
        f.View.Largeur_panneau[2] = 12000;
        auto ctx = f.Context();
        Picture_MouseDown(ctx, c.Strip, Mouse_button::Gauche, c.Modifier, 300);
        const double t = c.Expected_mm * 1000 / 60;
        EXPECT_DOUBLE_EQ(c.Modifier ? f.Piece.Marque_fin : f.Piece.Marque_debut, t);
        EXPECT_EQ(c.Modifier ? f.Piece.Marque_debut : f.Piece.Marque_fin,
                  c.Modifier ? 0.0 : Marque_fin_unset);
        EXPECT_EQ(f.Messages.Text, ""); // no piece open: nothing is written
    }
}

TEST(Picture_MouseDown,
     with_a_piece_open_it_says_where_the_mark_stands_redraws_and_writes_between_the_marks) {
    View_fixture f;
    f.Piece.Longueur_nom = 5;
    f.Locale.Separator = ",";
    f.Holes = {{0, 0, 100, true}, {3000, 1, 3100, true}};
    int generations = 0;
    auto ctx = f.Context();
    ctx.Hooks.Generate_marks = [&] {
        ++generations;
        // the redraw came first and already shows the new mark: the first hole is outside
        EXPECT_EQ(f.Drawing.Panneaux[0].Items()[0].Paint, White_hole_colour);
    };
    Picture_MouseDown(ctx, 1, Mouse_button::Gauche, false, 150); // 50 mm: 833 ms
    EXPECT_EQ(generations, 1);
    const std::string tail =
        " m: only the roll between the start and end marks is generated, punched "
        "and played; Delete clears the marks\r\nGcode writing between marks\r\n";
    EXPECT_EQ(f.Messages.Text, "Start mark at 0,05" + tail);
    f.Messages.Text.clear();
    Picture_MouseDown(ctx, 1, Mouse_button::Gauche, true, 5550); // 1850 mm
    EXPECT_EQ(f.Messages.Text, "End mark at 1,85" + tail);
    EXPECT_EQ(generations, 2);
}

TEST(Clear_marks, clears_both_marks_redraws_and_writes_the_whole_roll_again) {
    View_fixture f;
    f.Piece.Longueur_nom = 5;
    f.Holes = {{0, 0, 100, true}, {3000, 1, 3100, true}};
    f.Piece.Marque_debut = 1000;
    f.Piece.Marque_fin = 2000;
    int generations = 0;
    auto ctx = f.Context();
    ctx.Hooks.Generate_marks = [&] {
        ++generations;
        EXPECT_FALSE(f.Piece.Has_marks()); // the generation writes the whole-piece file
        EXPECT_EQ(f.Drawing.Panneaux[0].Items()[0].Paint, Hole_colour); // redrawn first
    };
    View_key(ctx, Delete_key);
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(f.Messages.Text, "Marks cleared: the whole roll is generated again\r\n");

    f.Messages.Text.clear(); // nothing left to clear: said, and nothing generated
    Clear_marks_Click(ctx);
    EXPECT_EQ(f.Messages.Text, "No marks to clear: the roll is the whole piece\r\n");
    EXPECT_EQ(generations, 1);

    f.Messages.Text.clear();
    f.Piece.Marque_fin = 2000;
    f.Punch_en_cours = true; // the job works on its roll: the marks stay
    Clear_marks_Click(ctx);
    EXPECT_EQ(f.Piece.Marque_fin, 2000);
    EXPECT_EQ(f.Messages.Text, "The marks stay as they are while a punch job runs\r\n");
    f.Punch_en_cours = false;

    f.Messages.Text.clear();
    f.Piece.Longueur_nom = 0; // no piece: the marks go, nothing is written
    Clear_marks_Click(ctx);
    EXPECT_FALSE(f.Piece.Has_marks());
    EXPECT_EQ(f.Messages.Text, "");
    EXPECT_EQ(generations, 1);
}

TEST(Picture_MouseDown, refusals_and_the_right_button) {
    View_fixture f;
    f.Piece.Longueur_nom = 5;
    int menus = 0, generations = 0;
    auto ctx = f.Context();
    ctx.Hooks.Menu_zoom = [&] { ++menus; };
    ctx.Hooks.Generate_marks = [&] { ++generations; };

    Picture_MouseDown(ctx, 1, Mouse_button::Right, false, 300);
    EXPECT_EQ(menus, 1);
    Picture_MouseDown(ctx, 1, Mouse_button::Autre, false, 300);

    f.Punch_en_cours = true; // a job runs: neither button does anything
    Picture_MouseDown(ctx, 1, Mouse_button::Right, false, 300);
    Picture_MouseDown(ctx, 1, Mouse_button::Gauche, true, 300);
    EXPECT_EQ(menus, 1);
    f.Punch_en_cours = false;

    f.Parameters.Vitesse_carton = 0; // no generation yet: no roll speed, no time to mark
    Picture_MouseDown(ctx, 1, Mouse_button::Gauche, false, 300);
    EXPECT_EQ(f.Piece.Marque_debut, 0.0);
    EXPECT_EQ(f.Piece.Marque_fin, Marque_fin_unset);
    EXPECT_EQ(generations, 0);
    EXPECT_EQ(f.Messages.Text, "");
}

TEST(Scroll_changed, places_the_strips_at_four_units_a_step) {
    View_fixture f;
    f.View.Largeur_panneau = {0, 15000, 12000, 9000, 6000};
    f.View.Roll_end = 20000; // 60000 units at zoom 3
    auto ctx = f.Context();
    Set_window_width(ctx, 1200);
    Set_scroll(ctx, 25000); // past the bar's end
    EXPECT_EQ(f.View.Scroll_value, (60000 - 1200) / 4);
    const double P = 4.0 * f.View.Scroll_value;
    EXPECT_EQ(f.View.Strip_left[1], -P);
    EXPECT_EQ(f.View.Strip_left[3], 27000 - P);
    EXPECT_EQ(f.View.Strip_left[5], 42000 - P);
    Set_window_width(ctx, 2000); // a wider window: the value follows the shorter range
    EXPECT_EQ(f.View.Scroll_value, (60000 - 2000) / 4);
    Set_window_width(ctx, 70000); // wider than the roll: no scrolling at all
    EXPECT_EQ(f.View.Scroll_value, 0);
}

TEST(Scroll_range, ends_at_the_roll_end_at_every_zoom_and_home_end_go_there) {
    View_fixture f;
    Long_piece(f); // about 12 m
    auto ctx = f.Context();
    Redessine(ctx);
    Set_window_width(ctx, 1500);
    const double end_mm = f.View.Roll_end;
    EXPECT_NEAR(end_mm, 199500 * 0.06, 1e-9);
    for (int step = 0; step < 30; ++step) {
        const double zoom = f.View.Facteur_zoom;
        SCOPED_TRACE(zoom);
        View_key(ctx, End_key);
        // The roll's last hole ends at the window's right edge, within one bar step.
        const double right_edge = 4.0 * f.View.Scroll_value + 1500;
        EXPECT_GE(right_edge, zoom * end_mm);
        EXPECT_LT(right_edge, zoom * end_mm + Units_per_step);
        View_key(ctx, Right_key); // nothing beyond it
        EXPECT_EQ(f.View.Scroll_value, Scroll_max(f.View));
        double x = 0;
        EXPECT_EQ(Strip_under(f.View, right_edge - 4.0 * f.View.Scroll_value + 10, x), 0); // grey
        View_key(ctx, Home_key);
        EXPECT_EQ(f.View.Scroll_value, 0);
        EXPECT_EQ(f.View.Strip_left[1], 0);
        View_key(ctx, End_key);
        View_key(ctx, step < 25 ? H_key : G_key);
    }
}

TEST(Scroll_changed, glides_over_the_last_40_steps_during_a_job_a_step_every_10_ms) {
    struct Case {
        int From, To;
        double First, Last;
    };
    for (const Case c : {Case{100, 300, 260, 300}, Case{300, 100, 140, 100}}) {
        View_fixture f;
        f.Job_actif = true;
        f.View.Roll_end = 100000; // a long roll: every value lies on it
        f.View.Scroll_value = c.From;
        f.View.Dernier_defilement = int16_t(c.From);
        auto ctx = f.Context();
        Placements seen;
        seen.Hook(ctx);
        Set_scroll(ctx, c.To);
        // The handler returns at the first step; the loop's timers place the others.
        ASSERT_EQ(seen.Values.size(), 1u);
        EXPECT_EQ(f.Clock.Elapsed, 0);
        f.Clock.Advance(405);
        EXPECT_EQ(seen.Values.size(), 41u);
        EXPECT_EQ(f.View.Dernier_defilement, c.From); // the last step is still shown 10 ms
        f.Clock.Advance(5);
        EXPECT_EQ(f.View.Dernier_defilement, c.To);
        ASSERT_EQ(seen.Values.size(), 41u);
        for (std::size_t k = 0; k < 41; ++k)
            EXPECT_EQ(seen.Values[k], c.First + (c.Last > c.First ? 1.0 : -1.0) * double(k));
        EXPECT_EQ(f.Loop.Running(), 0);
    }
}

TEST(Scroll_changed, a_newer_value_during_a_glide_takes_over) {
    View_fixture f;
    f.Job_actif = true;
    f.View.Roll_end = 100000;
    auto ctx = f.Context();
    Placements seen;
    seen.Hook(ctx);
    Set_scroll(ctx, 30);
    f.Clock.Advance(45); // the user drags the bar again while the view glides
    ASSERT_EQ(seen.Values.size(), 5u);
    Set_scroll(ctx, 1000);
    f.Clock.Advance(1000);
    EXPECT_EQ(seen.Values[5], 960); // the last 40 steps from where the last glide ended
    EXPECT_EQ(seen.Values.size(), 5u + 41u);
    EXPECT_EQ(seen.Values.back(), 1000);
    EXPECT_EQ(f.View.Dernier_defilement, 1000);
    EXPECT_EQ(f.View.Strip_left[1], -4000);

    // Back to the first value before the older glide's next step: only the newest goes on.
    seen.Values.clear();
    Set_scroll(ctx, 990);
    f.Clock.Advance(5);
    Set_scroll(ctx, 1000);
    Set_scroll(ctx, 990);
    f.Clock.Advance(1000);
    EXPECT_EQ(seen.Values, (std::vector<double>{1000, 1000, 1000, 999, 998, 997, 996, 995, 994, 993,
                                                992, 991, 990}));
    EXPECT_EQ(f.View.Dernier_defilement, 990);
}

TEST(Zoom, in_keeps_the_roll_place_and_stops_at_the_largest_zoom_saying_so_once) {
    View_fixture f;
    Long_piece(f); // 12 m: the old limit allowed no zoom in at all on a roll three times longer
    f.View.Scroll_value = 300;
    auto ctx = f.Context();
    Placements seen;
    seen.Hook(ctx);
    Zoom_in_Click(ctx);
    EXPECT_EQ(f.View.Facteur_zoom, 4);
    EXPECT_EQ(f.View.Scroll_value, 400);
    while (f.View.Facteur_zoom < Zoom_largest)
        Zoom_in_Click(ctx);
    EXPECT_EQ(f.View.Scroll_value, 2400); // still the same place at the left edge
    EXPECT_EQ(f.Messages.Text, "");
    f.Drawing.Panneaux[0].Clear(Colour{1, 2, 3});
    for (int press = 0; press < 3; ++press)
        Zoom_in_Click(ctx);
    EXPECT_EQ(f.View.Facteur_zoom, 24);
    EXPECT_EQ(f.View.Scroll_value, 2400);
    EXPECT_EQ(f.Drawing.Panneaux[0].Background(), Background_colour); // redrawn all the same
    EXPECT_EQ(seen.Values.back(), 2400);
    const std::string largest = "The view cannot zoom in further: 24 is its largest zoom\r\n";
    EXPECT_EQ(f.Messages.Text, largest); // once, however often it was pressed
    Zoom_out_Click(ctx);
    Zoom_in_Click(ctx);
    Zoom_in_Click(ctx); // the zoom moved: the limit is said again
    EXPECT_EQ(f.Messages.Text, largest + largest);
}

TEST(Zoom, out_stops_at_1_playback_blocks_in_and_out_but_not_default) {
    View_fixture f;
    Long_piece(f);
    f.View.Facteur_zoom = 1;
    f.View.Scroll_value = 300;
    auto ctx = f.Context();
    Zoom_out_Click(ctx);
    Zoom_out_Click(ctx);
    EXPECT_EQ(f.View.Facteur_zoom, 1);
    EXPECT_EQ(f.View.Scroll_value, 300);
    EXPECT_EQ(f.Messages.Text, "The view cannot zoom out further: 1 is its smallest zoom\r\n");

    f.View.Facteur_zoom = 4.28; // set by the playback
    f.Lecture_en_cours = true;
    Placements seen;
    seen.Hook(ctx);
    Zoom_in_Click(ctx);
    Zoom_out_Click(ctx);
    EXPECT_EQ(f.View.Facteur_zoom, 4.28);
    EXPECT_EQ(seen.Repaints, 0); // not even redrawn
    Zoom_reset_Click(ctx);
    EXPECT_EQ(f.View.Facteur_zoom, 3);
    EXPECT_EQ(f.View.Scroll_value, 300); // the default zoom keeps the scroll value
    EXPECT_GT(seen.Repaints, 0);
}

TEST(Zoom, a_scaled_scroll_value_stays_inside_the_bar) {
    View_fixture f;
    Long_piece(f);
    f.View.Scroll_value = 20000;
    auto ctx = f.Context();
    Zoom_in_Click(ctx); // 20000 x 4 / 3 = 26667, past the roll's end at zoom 4
    EXPECT_EQ(f.View.Scroll_value, Scroll_max(f.View));
    EXPECT_EQ(f.View.Strip_left[1], -4.0 * Scroll_max(f.View));
}

TEST(Zoom, strips_join_without_gap_or_overlap_after_every_command) {
    View_fixture f;
    Long_piece(f);
    f.View.Scroll_value = 300;
    auto ctx = f.Context();
    Redessine(ctx);
    ASSERT_GT(f.View.Largeur_panneau[2], 0.0); // the piece spans three strips at zoom 3
    using Command = void (*)(Roll_view_context &);
    const Command commands[] = {Zoom_in_Click,  Zoom_in_Click,  Zoom_out_Click, Zoom_reset_Click,
                                Zoom_out_Click, Zoom_out_Click, Zoom_out_Click};
    for (Command command : commands) {
        command(ctx);
        const double zoom = f.View.Facteur_zoom, P = 4.0 * f.View.Scroll_value;
        SCOPED_TRACE(zoom);
        // Each strip stands where its roll stretch begins, so every hole of the band is at
        // zoom x its position along the roll, minus the scroll position.
        for (int k = 1; k <= 5; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (k == 1 || f.View.Debut_panneau[i] > 0) {
                EXPECT_NEAR(f.View.Strip_left[i], zoom * f.View.Debut_panneau[i] - P, 1e-6) << k;
            }
        }
        Fake_surface band(400);
        Draw_band(f.Drawing, f.View, band);
        std::vector<double> starts;
        for (const auto &c : band.Of_kind(Fake_surface::Kind::Filled_rectangle))
            if (c.Paint == Hole_colour) {
                starts.push_back(c.X1);
            }
        ASSERT_EQ(starts.size(), f.Holes.size());
        for (std::size_t h = 0; h < f.Holes.size(); ++h)
            EXPECT_NEAR(starts[h], zoom * f.Holes[h].Start * 0.06, 0.01) << h;
    }
    EXPECT_EQ(f.View.Facteur_zoom, 1);
}

TEST(View_key, arrows_scroll_by_the_arrow_step_and_letters_zoom) {
    View_fixture f;
    Long_piece(f);
    auto ctx = f.Context();
    Redessine(ctx);
    f.View.Scroll_value = 5;
    View_key(ctx, Left_key); // not below 0
    EXPECT_EQ(f.View.Scroll_value, 5);
    f.View.Scroll_value = 15;
    View_key(ctx, Left_key);
    EXPECT_EQ(f.View.Scroll_value, 5);
    View_key(ctx, Right_key);
    EXPECT_EQ(f.View.Scroll_value, 15);
    EXPECT_EQ(f.View.Strip_left[1], -4.0 * 15);
    for (const auto &[key, zoom] :
         {std::pair{H_key, 4.0}, std::pair{H_key, 5.0}, std::pair{G_key, 4.0},
          std::pair{J_key, 3.0}, std::pair{P_key, 3.0}, std::pair{Z_key, 3.0}}) {
        View_key(ctx, key);
        EXPECT_EQ(f.View.Facteur_zoom, zoom) << key;
    }
}
