// What tells a resumed roll from another: each change named with what to do, the same
// roll let through.
#include "opening/Roll_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace tamvik;

namespace {

// The four records a fingerprint is taken from, with default settings and three holes. Tests
// change one member and take the fingerprint again.
struct Roll {
    Reglages Record;
    Scale_record Scale;
    Generation_state State;
    Piece_state Piece;
    Roll() {
        // The first number is the start in ms. The third hole starts at 900, before the other two:
        // a hole's index is its place in this list and not its rank in time.
        State.List_GC_Finale = {
            {1000, 3, 1200, true}, {1100, 5, 1300, false}, {900, 7, 1000, false}};
        // One file per test process: ctest runs the tests of this file side by side.
        Piece.Fichier_midi = (std::filesystem::path(testing::TempDir()) /
                              ("fingerprint-" + std::to_string(::getpid()) + ".mid"))
                                 .string();
        // Opening the file empties it first. Every Roll in the process uses the same path, so
        // making a new one also undoes a change to the piece's bytes.
        std::ofstream(Piece.Fichier_midi, std::ios::binary) << "MThd piece";
    }
    // Taken afresh at each call, the MIDI file's content included, so a change made after one
    // fingerprint shows in the next.
    Resume_point Fingerprint() const { return Roll_fingerprint(Record, Scale, State, Piece); }
};

} // namespace

TEST(Roll_fingerprint, the_same_roll_passes_and_every_change_is_named) {
    Roll roll;
    Resume_point stopped = roll.Fingerprint();
    // Set by hand, as Roll_fingerprint is given no resume hole. Holes count from 0, so 2 is the
    // last of the three.
    stopped.Hole = 2;
    EXPECT_EQ(stopped.Nb_holes, 3);
    EXPECT_EQ(Roll_difference(stopped, roll.Fingerprint(), roll.State.List_GC_Finale, "x.rep"), "");
    roll.Record.AdressePort = "7"; // the port shapes no roll
    roll.Record.duree_metre_laser = "0.5";
    roll.Record.VitesseF_poin = "123"; // nor the punch's settings a laser roll
    roll.Record.L_poincon = "9";
    roll.Record.BassesKW = "7"; // nor the Kestrow bass_notes a Varnel roll
    roll.Record.Talon = "6.30"; // the same numbers, the same machine
    roll.Record.Type_machine = "laser";
    // stopped still holds the settings from before these edits, so the comparison itself must pass
    // over them or find them equal.
    EXPECT_EQ(Roll_difference(stopped, roll.Fingerprint(), roll.State.List_GC_Finale, "x.rep"), "");

    const struct {
        const char *What;
        // Applied to a new Roll each time, so a case differs from the stopped roll by its own
        // change alone.
        std::function<void(Roll &)> Change;
        // A part of the message. Cutting the list to one hole also changes the hole count, yet the
        // refusal must name the resume hole that is gone.
        const char *Says;
    } cases[] = {
        {"offset", [](Roll &r) { r.Record.Talon = "6.4"; },
         "the setting Talon was \"6.3\" when the roll stopped and is \"6.4\" now: set it back to "
         "\"6.3\""},
        {"merge", [](Roll &r) { r.Record.Merge_overlaps = "1"; },
         "the setting Merge_overlaps was \"0\""},
        {"gap", [](Roll &r) { r.Record.Min_gap = "2"; }, "the setting Min_gap was \"0\""},
        {"order", [](Roll &r) { r.Record.Cutting_order = "shortest"; },
         "the setting Cutting_order was"},
        {"piece", [](Roll &r) { std::ofstream(r.Piece.Fichier_midi, std::ios::app) << "!"; },
         "the MIDI file is not the one the roll was punched from"},
        {"holes", [](Roll &r) { r.State.List_GC_Finale[1].Piste = 6; },
         "(the organ scale changed)"},
        {"stretch", [](Roll &r) { r.Piece.Marque_debut = 500; }, "the stretch between the marks"},
        {"too few holes", [](Roll &r) { r.State.List_GC_Finale.resize(1); },
         "its resume hole 2 is not in the roll, which has 1 holes"},
        {"punch", [](Roll &r) { r.Record.Type_machine = "Punch"; },
         "the setting Type_machine was \"Laser\""},
        {"laser speed", [](Roll &r) { r.Record.VitesseF = "956"; },
         "the setting VitesseF was \"955\""},
    };
    for (const auto &c : cases) {
        Roll changed;
        c.Change(changed);
        const std::string why =
            Roll_difference(stopped, changed.Fingerprint(), changed.State.List_GC_Finale, "x.rep");
        EXPECT_TRUE(why.starts_with("The resume file x.rep does not fit the roll: "))
            << c.What << ": " << why;
        EXPECT_NE(why.find(c.Says), std::string::npos) << c.What << ": " << why;
        EXPECT_NE(why.find("Nothing was sent"), std::string::npos) << c.What;
        std::ofstream(changed.Piece.Fichier_midi, std::ios::binary)
            << "MThd piece"; // back as it was
    }
}

// A resume file whose lines hold their form but not the stopped roll's place: refused, the
// line named.
TEST(Roll_fingerprint, a_resume_hole_outside_the_roll_or_its_stretch_is_refused) {
    Roll roll;
    const struct {
        int32_t Hole_index, Nb_holes;
        // The stretch in ms, its start included and its end not: hole 1 starts at 1100 and fits
        // 1100 to 1101, while hole 2 starts at 900 and is refused for 0 to 900.
        double Start, End;
        const char *Says; // nullptr: the resume fits
    } cases[] = {
        {2, 3, 0, Marque_fin_unset, nullptr},
        {1, 3, 1100, 1101, nullptr},
        {1, 99999, 0, Marque_fin_unset,
         "its line \"Hole 1 of 99999\" does not count the holes of the roll, which has 3"},
        {0, 3, 1001, Marque_fin_unset,
         "its resume hole 0 starts at 1000 ms, outside its line \"Stretch 1001 none\""},
        {2, 3, 0, 900, "its resume hole 2 starts at 900 ms, outside its line \"Stretch 0 900\""},
    };
    for (const auto &c : cases) {
        // The marks are set before either fingerprint is taken, so both sides agree on the stretch
        // and only the hole's place in it can be at fault.
        roll.Piece.Marque_debut = c.Start;
        roll.Piece.Marque_fin = c.End;
        Resume_point stopped = roll.Fingerprint();
        stopped.Hole = c.Hole_index;
        // Replaces the count taken from the roll, so that 99999 can stand against the 3 holes
        // there are.
        stopped.Nb_holes = c.Nb_holes;
        const std::string why =
            Roll_difference(stopped, roll.Fingerprint(), roll.State.List_GC_Finale, "x.rep");
        if (!c.Says)
            EXPECT_EQ(why, "") << c.Hole_index;
        else
            EXPECT_NE(why.find(c.Says), std::string::npos) << why;
    }
}
