/*
 * Runs whole generations on small pieces and compares the holes, playback events and G-code they
 * leave with expected values. Settings and notes go into the harness first, because Generate works
 * from them; results are then read from State or from the file. Holes and events are compared
 * through their zero-padded texts, and the rounding helper is also called directly.
 */
#include "Layout_harness.h"
#include "layout/Place_trous.h"

using namespace tamvik;

namespace {

std::vector<std::string> Hole_texts(const Layout_harness &h) {
    std::vector<std::string> texts;
    for (const Hole_record &r : h.State.List_GC_Ycroissant)
        texts.push_back(Text_of(r));
    return texts;
}

} // namespace

TEST(Place_trous, cuts_long_notes_into_bridged_pieces_or_rows_of_strikes) {
    // At 60 mm/s a 1.5 mm bridge lasts 25 ms, so laser pieces of 250 ms start every 275 ms: 0,
    // 275, 550 and 825, the last one ending with the note at 1000. Lgponts 0 leaves one hole,
    // while 0.001 still cuts the note, with gaps that round to 0 ms. Punch strikes step by 50 ms;
    // in a 180 ms note the fourth is pulled back to 130 to end at 180. A 20 ms note, shorter than
    // the punch, keeps its own length.
    const struct {
        const char *machine, *Lgponts;
        int debut, fin;
        std::vector<std::string> holes;
    } cases[] = {
        // Laser, Pas_ponts_ms 250, Lg_pont_ms 25, Seuil_dernier_morceau 75.
        {"Laser",
         "1.5",
         0,
         1000,
         {"0000000 002 0000250", "0000275 002 0000525", "0000550 002 0000800",
          "0000825 002 0001000"}},
        {"Laser", "1.5", 0, 250, {"0000000 002 0000250"}},
        {"Laser", "0", 0, 1000, {"0000000 002 0001000"}},
        {"Laser",
         "0.001",
         0,
         1000,
         {"0000000 002 0000250", "0000250 002 0000500", "0000500 002 0000750",
          "0000750 002 0001000"}},
        // Punch, Poincon_ms 50: the last strike ends at the note's end.
        {"Punch",
         "0",
         0,
         180,
         {"0000000 002 0000050", "0000050 002 0000100", "0000100 002 0000150",
          "0000130 002 0000180"}},
        {"Punch", "1.5", 1000, 1020, {"0001000 002 0001020"}},
    };
    for (const auto &c : cases) {
        Layout_harness h;
        h.Record.Type_machine = c.machine;
        h.Record.Lgponts = c.Lgponts;
        h.Note(c.debut, c.fin, 50); // track 2 of the Varnel scale
        ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
        EXPECT_EQ(Hole_texts(h), c.holes) << c.machine << " Lgponts " << c.Lgponts;
    }
}

TEST(Place_trous, reads_notes_and_playback_events_in_text_order_and_counts_notes_off_scale) {
    Layout_harness h;
    h.Tempo(500000);
    h.Note(300, 500, 57);  // track 0
    h.Note(100, 300, 57);  // ends where the next one starts
    h.Note(100, 300, 200); // a corrupt key byte: no track plays it
    h.Note(100, 200, 48);  // track 1
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    // At equal times the key decides, then NOOF sorts before NOTE, so key 57 is released at 300
    // before it is struck again. Key 200 is still listed here although it gets no hole.
    std::vector<std::string> play;
    for (const Play_event &e : h.State.Liste_play)
        play.push_back(Text_of(e));
    EXPECT_EQ(play,
              (std::vector<std::string>{"0000100 048 NOTE", "0000100 057 NOTE", "0000100 200 NOTE",
                                        "0000200 048 NOOF", "0000300 057 NOOF", "0000300 057 NOTE",
                                        "0000300 200 NOOF", "0000500 057 NOOF"}));
    EXPECT_EQ(Hole_texts(h), (std::vector<std::string>{"0000100 000 0000300", "0000100 001 0000200",
                                                       "0000300 000 0000500"}));
    EXPECT_EQ(h.State.Nb_hors_gamme, 1);
    EXPECT_NE(h.Messages.Text.find("ATTENTION : \r\n--->  1 note is not in the organ scale\r\n"),
              std::string::npos);
}

TEST(Place_trous, a_playback_holding_liste_play_plays_the_roll_made_after_it_started) {
    Layout_harness h;
    h.Note(100, 300, 57);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    // A reference, so the second generation has to refill this same vector. Two events per note
    // make 4 after the second note; 6 would mean that the old events had been kept.
    const std::vector<Play_event> &held = h.State.Liste_play;
    ASSERT_EQ(held.size(), 2u);
    h.Note(400, 500, 48);
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(Text_of(held.back()), "0000500 048 NOOF");
}

TEST(Place_trous, rounds_half_milliseconds_to_even_and_keeps_the_low_order_digits) {
    // Halves go to the even neighbour, a negative value becomes 0, and 12345678 loses its leading
    // 1 to fit 7 digits.
    const struct {
        double value;
        int32_t field;
    } cases[] = {{2.5, 2}, {3.5, 4}, {187.5, 188}, {-4, 0}, {12345678, 2345678}};
    for (const auto &c : cases)
        EXPECT_EQ(Field_value(c.value, 7), c.field) << c.value;
}

TEST(Place_trous, places_the_kestrow_bass_tracks_wider) {
    Layout_harness h;
    h.Scale.Standard_KW = true;
    Def_notes_KW(h.Scale);
    h.Record.nb_notes = "20";
    h.Record.BassesKW = "5";
    h.Record.Gen_entete = "0";
    // Track 0 is cut 5 mm wide, from 3.8 to 8.8, and track 4 only 3 mm, from 27.9 to 30.9. The
    // start at 1000 ms lies at Y 60.
    h.Note(0, 100, 53);     // track 0
    h.Note(1000, 1100, 63); // track 4
    ASSERT_EQ(h.Generate().Code, Code_generation::Ok);
    const std::string text = h.File_text();
    EXPECT_NE(text.find("G0 X3.8 Y0\r\nG1 X8.8 F955\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("G0 X27.9 Y60\r\nG1 X30.9 F955\r\n"), std::string::npos) << text;
    // The wide bass cut still counts Ldecoupe in the cut length: 2 x (6 + 3) each.
    EXPECT_DOUBLE_EQ(h.State.Longueur_coupes, 36);
}
