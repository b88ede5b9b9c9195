// The punch job over the fake port and clock: what reaches the machine, what is shown,
// painted and written, for whole pieces, marks, resume files, pauses, cancels and faults.
#include "Job_rig.h"
#include "common/Numbers.h"
#include "machine/Move_times.h"
#include "opening/Fichier_reprise.h"
#include "opening/Roll_fingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

using namespace tamvik;

namespace {

// Takes the lines by value, so the caller's list stays as read from the file. Lines starting with
// G92 are replaced whole, because the job sends the origin without the comment the file carries
// after it; comparing against the raw file would fail on that line alone.
std::vector<std::string> As_sent(std::vector<std::string> lines, const std::string &g92) {
    for (std::string &line : lines)
        if (line.starts_with("G92"))
            line = g92;
    return lines;
}

bool Has(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(Punch_job,
     whole_piece_sends_every_line_one_at_a_time_and_ends_after_the_last_hole_is_painted) {
    for (const char *machine : {"Laser", "Punch"}) {
        Job_rig rig;
        rig.Layout.Record.Type_machine = machine;
        rig.Piece_of(12);
        EXPECT_EQ(rig.Punch_click(), Job_outcome::Finished) << machine;
        EXPECT_EQ(rig.Resets, 1);
        EXPECT_EQ(rig.Received, As_sent(rig.File_lines(), "G92 X15 Y0 Z-1")) << machine;
        EXPECT_EQ(rig.Max_in_flight, 1);
        std::vector<int32_t> all(rig.Layout.State.List_GC_Finale.size());
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(rig.Painted, all);
        // Below the opening's report, which stays.
        EXPECT_NE(
            rig.Messages.Text.find("\r\nSending file : " + rig.Layout.State.Gcode_file + "\r\n"),
            std::string::npos);
        EXPECT_TRUE(rig.Layout.State.Gcode_file.ends_with("/piece.mid.gcode"));
        EXPECT_TRUE(rig.Messages.Text.ends_with("\r\nEnd of punch\r\n")) << rig.Messages.Text;
        EXPECT_TRUE(rig.Shown(">  G0 M5 S0  < ok\r\n"));
        EXPECT_FALSE(rig.Job.Punch_en_cours);
        EXPECT_FALSE(rig.Job.Job_actif);
        EXPECT_EQ(rig.Gauge.Value, static_cast<int>(rig.File_lines().size()));
        // A normal end offers the roll again; there is nothing left to stop.
        EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
        EXPECT_FALSE(std::filesystem::exists(rig.Layout.Piece.Fichier_midi + ".rep"));
    }
}

TEST(Punch_job, between_marks_sets_the_origin_at_the_stretch_and_skips_after_four_replies) {
    Job_rig rig;
    rig.Layout.State.Parameters.Vitesse_carton = 60;
    rig.Layout.State.Parameters.Origine_X = 15;
    rig.Layout.Piece.Marque_debut = 2500; // 150 mm
    rig.Layout.Piece.Marque_fin = 5000;   // 300 mm
    rig.Use_file({";Laser gcode of the file : piece.mid", "$HX ;X origin search",
                  "G92 X15 Y150 Z-1 ;Homing position", "M3 S1000", "G0 X13.2 Y100", "G1 X16.2 F955",
                  "G0 X13.2 Y200", "G1 X16.2 F955", "G0 X17.4 Y300", "G1 X20.4 F955", "G0 M5 S0"});
    rig.Send();
    EXPECT_EQ(rig.Received,
              (std::vector<std::string>{";Laser gcode of the file : piece.mid",
                                        "$HX ;X origin search", "G92 X15 Y150 Z-1", "M3 S1000",
                                        "G0 X13.2 Y200", "G1 X16.2 F955", "G0 M5 S0"}));
    EXPECT_TRUE(rig.Shown("End of punch"));
}

// The lines a resume from hole `k` of the cutting order sends: the header, with the origin
// declared at the hole's start, then every line from the hole on.
std::vector<std::string> Resumed_lines(const std::vector<std::string> &file, size_t k) {
    std::vector<std::string> sent;
    size_t hole = 0;
    bool in_holes = false;
    std::string y;
    for (const std::string &line : file) {
        if (Is_hole_start(line)) {
            in_holes = true;
            if (hole++ == k)
                y = Coordinate_text(Valeur_Y(line));
        }
        if (!in_holes || hole > k || Is_tool_off(line))
            sent.push_back(line);
    }
    for (std::string &line : sent)
        if (line.starts_with("G92"))
            line = "G92 X15 Y" + y + " Z-1";
    return sent;
}

TEST(Punch_job, a_resume_sends_its_header_then_every_hole_from_its_place_in_the_cutting_order) {
    Job_rig rig;
    // Chords whose notes start a little apart: each band is cut track by track.
    for (int g = 0; g < 6; ++g) {
        const int base = 1000 + 1500 * g;
        rig.Layout.Note(base, base + 100, 72);
        rig.Layout.Note(base + 60, base + 160, 60);
        rig.Layout.Note(base + 30, base + 130, 65);
    }
    ASSERT_EQ(rig.Layout.Generate().Code, Code_generation::Ok);
    const auto &order = rig.Layout.State.List_GC_Finale;
    // A place after which the cutting order goes back in time: a resume by time would lose holes.
    size_t k = 1;
    while (k + 1 < order.size() && order[k + 1].Start >= order[k].Start)
        ++k;
    ASSERT_LT(k + 1, order.size()) << "the roll has one band only";
    Piece_state &piece = rig.Layout.Piece;
    piece.Reprise = true;
    piece.Resume_at =
        Roll_fingerprint(rig.Layout.Record, rig.Layout.Scale, rig.Layout.State, piece);
    piece.Resume_at.Hole = static_cast<int32_t>(k);
    EXPECT_EQ(rig.Send(), Job_outcome::Finished);
    EXPECT_EQ(rig.Received, Resumed_lines(rig.File_lines(), k));
    std::vector<int32_t> rest(order.size() - k);
    std::iota(rest.begin(), rest.end(), static_cast<int32_t>(k));
    EXPECT_EQ(rig.Painted, rest) << "the holes done before are not painted again";
    EXPECT_TRUE(rig.Shown("End of punch"));
    EXPECT_FALSE(rig.Shown("no homing header"));
    EXPECT_FALSE(std::filesystem::exists(piece.Fichier_midi + ".rep")) << "the roll is whole";

    // Without the homing header nothing declares where the head stands: the user is told.
    Job_rig bare;
    bare.Layout.Record.Gen_entete = "0";
    bare.Piece_of(12);
    bare.Layout.Piece.Reprise = true;
    bare.Layout.Piece.Resume_at = Roll_fingerprint(bare.Layout.Record, bare.Layout.Scale,
                                                   bare.Layout.State, bare.Layout.Piece);
    bare.Layout.Piece.Resume_at.Hole = 4;
    EXPECT_EQ(bare.Send(), Job_outcome::Finished);
    EXPECT_TRUE(bare.Shown("the head must stand where the stopped job left it"));
}

TEST(Punch_job, an_earlier_resume_file_finds_its_hole_by_time_and_x_and_resumes_from_its_place) {
    Job_rig rig;
    rig.Piece_of(24);
    const auto &order = rig.Layout.State.List_GC_Finale;
    const size_t k = order.size() / 2;
    Piece_state &piece = rig.Layout.Piece;
    piece.Reprise = true;
    piece.Resume_at.Time = order[k].Start;
    piece.Reprise_X = Position_piste(order[k].Piste, rig.Layout.State.Parameters,
                                     Read_values(rig.Layout.Record), rig.Layout.Scale);
    EXPECT_EQ(rig.Send(), Job_outcome::Finished);
    EXPECT_EQ(rig.Received, Resumed_lines(rig.File_lines(), k));
    // A time that starts no hole on that track: refused, nothing sent.
    Job_rig other;
    other.Piece_of(24);
    other.Layout.Piece.Reprise = true;
    other.Layout.Piece.Resume_at.Time = order[k].Start + 1;
    other.Layout.Piece.Reprise_X = piece.Reprise_X;
    EXPECT_EQ(other.Send(), Job_outcome::Refuse);
    EXPECT_TRUE(other.Received.empty());
    EXPECT_EQ(other.Resets, 0);
    EXPECT_TRUE(other.Shown("that is not in the roll"));
}

TEST(Punch_job, a_resume_on_another_roll_is_refused_saying_what_changed_and_sends_nothing) {
    struct Case {
        const char *Change;
        std::function<void(Job_rig &)> Make;
        const char *Says;
    };
    const Case cases[] = {
        {"first-track offset", [](Job_rig &rig) { rig.Layout.Record.Talon = "6.4"; },
         "the setting Talon was \"6.3\" when the roll stopped and is \"6.4\" now: set it back to "
         "\"6.3\""},
        {"cutting order", [](Job_rig &rig) { rig.Layout.Record.Cutting_order = "shortest"; },
         "the setting Cutting_order was"},
        {"piece",
         [](Job_rig &rig) { std::ofstream(rig.Layout.Piece.Fichier_midi, std::ios::app) << "x"; },
         "the MIDI file is not the one"},
        {"hole beyond the roll", [](Job_rig &rig) { rig.Layout.Piece.Resume_at.Hole = 10000; },
         "is not in the roll, which has"},
        {"stretch", [](Job_rig &rig) { rig.Layout.Piece.Marque_fin = 3000; },
         "the stretch between the marks"},
    };
    for (const Case &c : cases) {
        Job_rig rig;
        std::filesystem::create_directories(rig.Layout.Root);
        std::ofstream(rig.Layout.Piece.Fichier_midi, std::ios::binary) << "MThd";
        rig.Piece_of(12);
        Piece_state &piece = rig.Layout.Piece;
        piece.Reprise = true;
        piece.Resume_at =
            Roll_fingerprint(rig.Layout.Record, rig.Layout.Scale, rig.Layout.State, piece);
        piece.Resume_at.Hole = 3;
        c.Make(rig);
        ASSERT_EQ(rig.Layout.Generate().Code,
                  Code_generation::Ok); // as the window does after an edit
        EXPECT_EQ(rig.Send(), Job_outcome::Refuse) << c.Change;
        EXPECT_TRUE(rig.Shown(c.Says)) << c.Change << ": " << rig.Messages.Text;
        EXPECT_TRUE(rig.Shown("Nothing was sent")) << c.Change;
        EXPECT_TRUE(rig.Received.empty()) << c.Change;
        EXPECT_EQ(rig.Resets, 0) << c.Change;
        EXPECT_FALSE(rig.Job.Job_actif);
    }
}

TEST(Punch_job, a_pause_in_the_middle_of_a_laser_hole_holds_after_the_next_hole_start) {
    Job_rig rig;
    rig.Piece_of(8);
    const std::vector<std::string> file = rig.File_lines();
    // Header of 4 lines, then 5 lines a hole: the second line of hole 6 (index 5).
    const std::string pause_at = file[4 + 5 * 5 + 1];
    const std::string next_hole = file[4 + 6 * 5];
    bool paused = false, resumed = false;
    size_t hold_at = 0;
    int hole_at_hold = -1;
    rig.Watch([&] {
        if (!paused && !rig.Received.empty() && rig.Received.back() == pause_at) {
            paused = true;
            rig.Punch.Pause_button_Click();
            EXPECT_EQ(rig.Job.Pause_caption, "Resume");
        }
        if (paused && !resumed && rig.Shown("Hit Resume to go on")) {
            hold_at = rig.Received.size();
            resumed = true;
            hole_at_hold = rig.Resume_hole();
            EXPECT_TRUE(std::filesystem::exists(rig.Layout.Piece.Fichier_midi + ".rep"));
            rig.Punch.Pause_button_Click();
        }
    });
    EXPECT_EQ(rig.Send(), Job_outcome::Finished);
    ASSERT_TRUE(resumed);
    // The rest of the hole, the next hole start, then the feed hold.
    const auto pause = std::find(rig.Received.begin(), rig.Received.end(), "!");
    ASSERT_NE(pause, rig.Received.end());
    EXPECT_EQ(*(pause - 1), next_hole);
    EXPECT_EQ(*(pause - 2), file[4 + 5 * 5 + 4]);
    EXPECT_EQ(rig.Received[hold_at - 1], "!");
    EXPECT_EQ(rig.Received[hold_at], "~");
    EXPECT_EQ(rig.Job.Pause_caption, "Pause");
    // The resume file written at the hold names hole 7, whose start was the last move: it
    // may still have been running. Once the job is over, the file is gone.
    EXPECT_EQ(hole_at_hold, 6);
    EXPECT_TRUE(rig.Shown("End of punch"));
    EXPECT_EQ(rig.Resume_hole(), -1);
}

TEST(Punch_job, cancel_during_a_pause_resets_grbl_out_of_the_hold_then_switches_the_tool_off) {
    Job_rig rig;
    rig.Piece_of(8);
    // As Grbl: the held moves stay queued, and M5 waits behind them until a reset.
    int held_after_reset = -1, resets_at_m5 = -1;
    rig.Reply = [&](const std::string &line) -> std::string {
        if (line == "!")
            held_after_reset = rig.Resets;
        if (line != "M5")
            return "ok\r\n";
        resets_at_m5 = rig.Resets;
        return held_after_reset == rig.Resets ? "" : "ok\r\n";
    };
    bool paused = false, stopped = false;
    size_t at_stop = 0;
    int32_t stop_ms = 0;
    rig.Watch([&] {
        if (!paused && rig.Received.size() == 12) {
            paused = true;
            rig.Punch.Pause_button_Click();
        }
        if (paused && !stopped && rig.Shown("Hit Resume to go on")) {
            stopped = true;
            stop_ms = rig.Clock.Tick_ms();
            at_stop = rig.Received.size();
            rig.Punch.Stop_button_Click();
            EXPECT_EQ(rig.Received.size(), at_stop) << "the click itself sends and awaits nothing";
        }
    });
    EXPECT_EQ(rig.Send(), Job_outcome::Cancelled);
    ASSERT_GT(at_stop, 0u);
    EXPECT_EQ(rig.Resets, 2) << "the job's own reset, then the cancel's";
    EXPECT_EQ(resets_at_m5, 2) << "M5 goes after the reset";
    EXPECT_EQ(std::vector<std::string>(rig.Received.begin() + static_cast<long>(at_stop),
                                       rig.Received.end()),
              std::vector<std::string>{"M5"});
    EXPECT_TRUE(rig.Shown("M5 < ok\r\n"));
    EXPECT_LT(rig.Clock.Tick_ms() - stop_ms, 5000) << "the cancel waits for no time-out";
    EXPECT_FALSE(rig.Shown("No answer from Grbl"));
    EXPECT_FALSE(rig.Shown("Punch stopped"));
    EXPECT_TRUE(rig.Shown("\r\nPunch cancelled\r\n"));
    EXPECT_TRUE(rig.Messages.Text.ends_with("\r\nEnd of punch\r\n"));
    EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
    EXPECT_EQ(rig.Store.Writes.size(), 0u); // a cancelled job measures nothing
    EXPECT_TRUE(std::filesystem::exists(rig.Layout.Piece.Fichier_midi + ".rep"));
}

TEST(Punch_job, a_line_100_mm_past_the_end_mark_ends_the_job_through_the_cancel) {
    Job_rig rig;
    rig.Layout.State.Parameters.Vitesse_carton = 60;
    rig.Layout.Piece.Marque_fin = 5000; // 300 mm
    rig.Use_file({";Laser gcode", "M3 S1000", "G0 X13.2 Y100", "G1 X16.2 F955", "G0 X13.2 Y250",
                  "G1 X16.2 F955", "G0 X13.2 Y401", "G1 X16.2 F955", "G0 X13.2 Y402", "G0 M5 S0"});
    rig.Send();
    EXPECT_FALSE(Has(rig.Received, "G0 X13.2 Y402"));
    EXPECT_EQ(rig.Received.back(), "M5");
    EXPECT_EQ(rig.Resets, 1) << "nothing is held: M5 goes at once, without a reset";
    EXPECT_TRUE(rig.Shown("Punch cancelled"));
    EXPECT_TRUE(rig.Shown("End of punch"));
}

TEST(Punch_job, simulation_shows_the_lines_at_50_ms_and_writes_and_learns_nothing) {
    Job_rig rig;
    rig.Piece_of(3);
    rig.Port.Close();
    rig.State.Connecte = false;
    rig.Punch.Simulation_mode_Click();
    EXPECT_EQ(rig.State.Link_indicator, Bright_yellow);
    std::vector<int32_t> shown_at;
    size_t shown = 0;
    rig.After_line = [&] {
        size_t count = 0;
        for (size_t at = 0; (at = rig.Messages.Text.find(">  ", at)) != std::string::npos; ++at)
            ++count;
        if (count > shown) {
            shown = count;
            shown_at.push_back(rig.Clock.Now);
        }
    };
    EXPECT_EQ(rig.Send(), Job_outcome::Finished);
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_TRUE(rig.Dialogs.Boxes.empty()) << "a simulation cut no folds to ask about";
    EXPECT_TRUE(rig.Shown(">  G0 M5 S0\r\n"));
    EXPECT_EQ(shown_at.size(), rig.File_lines().size());
    for (size_t k = 1; k < shown_at.size(); ++k)
        EXPECT_GE(shown_at[k] - shown_at[k - 1], 50);
    EXPECT_EQ(rig.Layout.Record.duree_metre_laser, "999");
    EXPECT_TRUE(rig.Store.Writes.empty());
    rig.Punch.Simulation_mode_Click();
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
}

TEST(Punch_job, the_first_measure_replaces_999_and_the_next_is_averaged_in) {
    for (const char *machine : {"Laser", "Punch"}) {
        Job_rig rig;
        rig.Layout.Record.Type_machine = machine;
        rig.Piece_of(6);
        const bool laser = rig.Layout.Record.Is_laser();
        const double quantity =
            laser ? rig.Layout.State.Distance_totale + rig.Layout.State.Longueur_coupes
                  : rig.Layout.State.Nb_coups;
        const std::string &rate =
            laser ? rig.Layout.Record.duree_metre_laser : rig.Layout.Record.duree_trou_poincon;
        const char *key = laser ? "duree_metre_laser" : "duree_trou_poincon";
        // Never less than the moves need at their feeds, on a board that answers at once.
        const std::vector<double> moves = Move_seconds(rig.File_lines(), Axis_rates{});
        const double least = std::accumulate(moves.begin(), moves.end(), 0.0);
        int32_t start = rig.Clock.Now;
        rig.Moving = true;
        rig.Send();
        const double first = std::max((rig.Clock.Now - start) / 1000.0, least) / quantity;
        EXPECT_EQ(rate, Coordinate_text(first)) << machine;
        EXPECT_EQ(rig.Store.Values[std::string("Startup/") + key], rate);
        rig.Delay_ms = 400; // a slower machine
        start = rig.Clock.Now;
        rig.Moving = true;
        rig.Send();
        const double second = std::max((rig.Clock.Now - start) / 1000.0, least) / quantity;
        EXPECT_EQ(rate, Coordinate_text((Leading_number(Coordinate_text(first)) + second) / 2));
        EXPECT_EQ(rig.Store.Flushes, 2);
    }
}

// A board that answers every line but never moves (fake-grbl without motion, a machine with
// its motors off) teaches nothing: a rate learned from it would make the next estimate absurd.
TEST(Punch_job, no_rate_is_learned_from_a_machine_that_never_reported_moving) {
    Job_rig rig;
    rig.Piece_of(4);
    rig.Send();
    EXPECT_EQ(rig.Layout.Record.duree_metre_laser, "999");
    EXPECT_EQ(rig.Store.Flushes, 0);
    EXPECT_TRUE(
        rig.Shown("The machine never reported itself moving: this job's duration was not learned"));
}

TEST(Punch_job, a_learned_rate_the_settings_file_cannot_take_is_said) {
    Job_rig rig;
    rig.Piece_of(4);
    rig.Store.Flush_fails = true;
    rig.Moving = true;
    rig.Send();
    EXPECT_NE(rig.Layout.Record.duree_metre_laser, "999"); // kept in the record for this run
    EXPECT_TRUE(
        rig.Shown("The learned duration rate could not be written to the settings file; it is "
                  "written again when the program ends"));
}

TEST(Punch_job, a_batch_of_three_jogs_between_rolls_and_asks_for_the_folds_after_the_last) {
    Job_rig rig;
    rig.Piece_of(4);
    rig.Layout.Piece.Nb_fichiers = 3;
    rig.Layout.Piece.Distance_rouleaux = 300;
    std::vector<int16_t> opened;
    rig.Ouvre_midi = [&] {
        EXPECT_TRUE(rig.Layout.Piece.Fichier_suivant);
        rig.Layout.Piece.Fichier_suivant = false;
        opened.push_back(rig.Layout.Piece.Index_fichier);
        rig.Layout.State.Punch_button_enabled = true;
    };
    EXPECT_EQ(rig.Punch_click(), Job_outcome::Finished);
    EXPECT_EQ(opened, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(rig.Resets, 3);
    EXPECT_EQ(std::count(rig.Received.begin(), rig.Received.end(), "$J=G91Y300F955"), 2);
    EXPECT_EQ(rig.Layout.Piece.Nb_fichiers, 0);
    EXPECT_EQ(rig.Dialogs.Boxes, (std::vector<std::string>{"Cutting folds backwardly ?\r\n"}));
}

// Between two rolls of a batch (the cardboard advancing, the pause before the next roll) the
// job still runs: a Stop there ends the batch, and no next roll opens.
TEST(Punch_job, a_stop_between_two_rolls_of_a_batch_ends_it) {
    Job_rig rig;
    rig.Piece_of(4);
    rig.Layout.Piece.Nb_fichiers = 3;
    rig.Layout.Piece.Distance_rouleaux = 300;
    int opened = 0;
    rig.Ouvre_midi = [&] { ++opened; };
    bool between = false;
    rig.Watch([&] {
        if (!between && rig.Punch.Between_rolls()) {
            between = true;
            EXPECT_TRUE(rig.Punch.Occupe());
            rig.Punch.Stop_button_Click();
        }
    });
    EXPECT_EQ(rig.Punch_click(), Job_outcome::Cancelled);
    EXPECT_TRUE(rig.Settle());
    EXPECT_TRUE(between);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(rig.Layout.Piece.Fichier_suivant);
    EXPECT_FALSE(rig.Punch.Between_rolls());
}

// Grbl's replies that are not "ok": the job goes on past a rejected line, and stops at
// once (resume file written, buttons idle) on an alarm, a pulled plug or silence.
TEST(Punch_job, errors_alarms_pulled_plugs_and_silence) {
    enum class Fault { Error, Alarm, Plug, Silence };
    struct Case {
        Fault What;
        Job_outcome End;
        const char *Message;
    };
    for (const Case &c : {
             Case{Fault::Error, Job_outcome::Finished, "Grbl rejected 1 line of the file"},
             Case{Fault::Alarm, Job_outcome::Alarm,
                  "Machine alarm 2: the move goes beyond the machine travel (soft limit)"},
             Case{Fault::Plug, Job_outcome::Link_lost, "Connection to the machine lost"},
             Case{
                 Fault::Silence, Job_outcome::Without_reply,
                 "Grbl stopped answering: nothing came from it for 5 s while its status was asked"},
         }) {
        Job_rig rig;
        rig.Piece_of(10);
        const std::vector<std::string> file = rig.File_lines();
        const std::string fault_at = file[4 + 7 * 5]; // the start of hole 8
        bool faulted = false;
        rig.Reply = [&](const std::string &line) -> std::string {
            if (line == fault_at && !faulted) {
                faulted = true;
                switch (c.What) {
                case Fault::Error:
                    return "error:20\r\n";
                case Fault::Alarm:
                    return "ALARM:2\r\n";
                case Fault::Plug:
                    rig.Port.Pull_plug();
                    return "";
                case Fault::Silence:
                    rig.Silent = true;
                    return "";
                }
            }
            return c.What == Fault::Silence && faulted ? "" : "ok\r\n";
        };
        const int32_t start = rig.Clock.Now;
        EXPECT_EQ(rig.Send(), c.End) << c.Message;
        EXPECT_TRUE(rig.Shown(c.Message)) << rig.Messages.Text;
        EXPECT_LT(rig.Clock.Now - start, 61000);
        EXPECT_FALSE(rig.Job.Job_actif);
        EXPECT_FALSE(rig.Job.Punch_en_cours);
        if (c.What == Fault::Error) {
            EXPECT_TRUE(rig.Shown("Grbl rejected " + fault_at +
                                  " : error 20, unsupported or invalid G-code command\r\n"));
            EXPECT_EQ(rig.Received.size(), file.size());
            EXPECT_EQ(rig.Job.Lines_rejected, 1);
            continue;
        }
        EXPECT_EQ(rig.Received.back(), fault_at); // nothing after the fault
        // A silent Grbl is reset, which switches the tool off; an alarm does that itself.
        EXPECT_EQ(rig.Resets, c.What == Fault::Silence ? 2 : 1);
        EXPECT_TRUE(rig.Shown("Punch stopped"));
        EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
        // Hole 8 was under way at most: the resume file names it or an earlier hole, and the
        // holes before that one are those painted.
        const int resume = rig.Resume_hole();
        ASSERT_GE(resume, 0);
        EXPECT_LE(resume, 7);
        std::vector<int32_t> done(static_cast<size_t>(resume));
        std::iota(done.begin(), done.end(), 0);
        EXPECT_EQ(rig.Painted, done);
    }
}

TEST(Punch_job, a_job_with_fewer_holes_than_the_painting_lag_still_ends) {
    for (int notes : {1, 3}) { // a piece without a note leaves nothing to punch
        Job_rig rig;
        rig.Layout.Record.Type_machine = "Punch"; // a lag of 7 holes
        rig.Piece_of(notes);
        const size_t strikes = rig.Layout.State.List_GC_Finale.size();
        ASSERT_LE(strikes, 7u);
        EXPECT_EQ(rig.Send(), Job_outcome::Finished) << notes;
        EXPECT_EQ(rig.Painted.size(), strikes);
        EXPECT_TRUE(rig.Shown("End of punch"));
    }
}

TEST(Punch_job, no_byte_that_grbl_acts_on_is_sent_inside_a_line) {
    Job_rig rig;
    rig.Use_file({";Laser gcode of the file : \xC3\x84rger!~?\x18\xE2\x80\x99.mid",
                  "M3 S1000 (caf\xC3\xA9)", "G0 X13.2 Y60", "G0 M5 S0"});
    rig.Send();
    ASSERT_EQ(rig.Received.size(), 4u);
    EXPECT_EQ(rig.Received[0], ";Laser gcode of the file : Arger_____.mid");
    EXPECT_EQ(rig.Received[1], "M3 S1000 (cafe)");
    for (const std::string &w : rig.Port.Writes)
        for (unsigned char ch : w.substr(0, w.size() - 1))
            EXPECT_FALSE(ch == '!' || ch == '~' || ch == '?' || ch >= 0x80 ||
                         (ch == 0x18 && w.size() > 1));
}

TEST(Punch_job, refuses_without_a_link_or_a_piece) {
    Job_rig rig;
    rig.Piece_of(2);
    rig.State.Connecte = false;
    EXPECT_EQ(rig.Send(), Job_outcome::Refuse);
    EXPECT_EQ(rig.Dialogs.Boxes, (std::vector<std::string>{"Machine not connected\r\n"}));
    rig.State.Connecte = true;
    rig.Layout.Piece.Longueur_nom = 0;
    EXPECT_EQ(rig.Send(), Job_outcome::Refuse);
    EXPECT_TRUE(rig.Port.Writes.empty());
}

// The window regenerates the roll, switches the machine type and edits the settings while
// the job runs: the job goes on with what it took at Punch. Both runs end on an alarm at
// hole 8, so each writes its resume file.
TEST(Punch_job, changes_in_the_window_during_a_job_change_nothing_it_sends_paints_or_writes) {
    struct Outcome {
        std::vector<std::string> Sent;
        std::vector<int32_t> Painted;
        std::string Resume;
    };
    const auto run = [](bool change) {
        Job_rig rig;
        rig.Piece_of(12);
        const std::string piece = rig.Layout.Piece.Fichier_midi;
        const std::string fault_at = rig.File_lines()[4 + 7 * 5];
        rig.Reply = [fault_at](const std::string &line) -> std::string {
            return line == fault_at ? "ALARM:2\r\n" : "ok\r\n";
        };
        if (change)
            rig.Watch([&rig, done = false]() mutable {
                if (done || rig.Received.size() < 10)
                    return;
                done = true;
                auto &list = rig.Layout.State.List_GC_Finale;
                std::reverse(list.begin(), list.end());
                list.resize(list.size() / 2);
                rig.Layout.State.Parameters.Origine_X = 99;
                rig.Layout.State.Parameters.Vitesse_carton = 7;
                rig.Layout.Record.Type_machine = "Punch";
                rig.Layout.Record.Fourchette = "77";
                rig.Layout.Record.OrigineX = "44";
                rig.Layout.Piece.Fichier_midi += ".other";
                rig.Layout.Piece.Marque_debut = 900;
            });
        EXPECT_EQ(rig.Send(), Job_outcome::Alarm);
        rig.Layout.Piece.Fichier_midi = piece; // the resume file goes next to the job's piece
        return Outcome{rig.Received, rig.Painted, rig.Resume_text()};
    };
    const Outcome plain = run(false);
    const Outcome changed = run(true);
    ASSERT_FALSE(plain.Resume.empty());
    EXPECT_EQ(changed.Sent, plain.Sent);
    EXPECT_EQ(changed.Painted, plain.Painted);
    EXPECT_EQ(changed.Resume, plain.Resume);
}

TEST(Punch_job, a_punch_click_while_a_job_runs_is_refused_and_changes_nothing) {
    Job_rig rig;
    rig.Piece_of(6);
    std::optional<Job_outcome> second;
    size_t sent_then = 0;
    rig.Watch([&] {
        if (second || rig.Received.size() < 5)
            return;
        sent_then = rig.Received.size();
        rig.Loop.Spawn([](Punch_job &job, std::optional<Job_outcome> &out) -> Task<void> {
            out = co_await job.Punch_button_Click();
        }(rig.Punch, second));
        EXPECT_EQ(second, Job_outcome::Refuse) << "refused at once";
        EXPECT_EQ(rig.Received.size(), sent_then);
    });
    EXPECT_EQ(rig.Punch_click(), Job_outcome::Finished);
    EXPECT_EQ(second, Job_outcome::Refuse);
    EXPECT_EQ(rig.Resets, 1);
    EXPECT_EQ(rig.Received, As_sent(rig.File_lines(), "G92 X15 Y0 Z-1"));
    // Once it is over, the button works again.
    rig.Received.clear();
    EXPECT_EQ(rig.Punch_click(), Job_outcome::Finished);
    EXPECT_EQ(rig.Received, As_sent(rig.File_lines(), "G92 X15 Y0 Z-1"));
}

// The user's click comes while a command waits for its reply: the click runs from the
// event loop after the command returned to it, never inside the wait.
TEST(Punch_job, a_stop_click_during_a_commands_wait_runs_from_the_loop_not_inside_the_wait) {
    Job_rig rig;
    rig.Delay_ms = 500;
    bool inside_the_start = true, stop_ran = false;
    std::optional<Send_result> homing;
    rig.At(10, [&] {
        EXPECT_FALSE(inside_the_start);
        EXPECT_FALSE(homing.has_value()) << "the command still waits";
        rig.Punch.Stop_button_Click();
        stop_ran = true;
    });
    rig.Loop.Spawn([](Serial_link &link, std::optional<Send_result> &out) -> Task<void> {
        out = co_await link.Envoi_commande("$HX");
    }(rig.Link, homing));
    inside_the_start = false;
    EXPECT_FALSE(stop_ran);
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(homing, Send_result::Acknowledged);
    EXPECT_EQ(rig.Received, (std::vector<std::string>{"$HX", "M5"}));
    EXPECT_TRUE(rig.Shown("\r\nPunch cancelled\r\n"));
}

// Stop at many points of a laser and a punch job: "Punch cancelled" at the click, the line in
// flight is the last one, then the feed hold, the status until the hold is complete, the
// reset and M5; no fold question after it.
TEST(Punch_job, a_stop_anywhere_holds_the_machine_resets_it_and_sends_no_line_after_it) {
    for (const char *machine : {"Laser", "Punch"}) {
        const size_t lines = [&] {
            Job_rig sizing;
            sizing.Layout.Record.Type_machine = machine;
            sizing.Piece_of(10);
            return sizing.File_lines().size();
        }();
        for (size_t at = 1; at < lines; at += lines / 9) {
            SCOPED_TRACE(std::string(machine) + " line " + std::to_string(at));
            Job_rig rig;
            rig.Layout.Record.Type_machine = machine;
            rig.Piece_of(10);
            size_t sent_at_stop = 0;
            rig.Watch([&] {
                if (sent_at_stop > 0 || rig.Received.size() < at)
                    return;
                sent_at_stop = rig.Received.size();
                rig.Punch.Stop_button_Click();
                EXPECT_TRUE(rig.Shown("\r\nPunch cancelled\r\n")) << "said at the click";
            });
            EXPECT_EQ(rig.Punch_click(), Job_outcome::Cancelled);
            ASSERT_GT(sent_at_stop, 0u);
            EXPECT_EQ(
                std::vector<std::string>(rig.Received.begin() + static_cast<long>(sent_at_stop),
                                         rig.Received.end()),
                std::vector<std::string>{"M5"});
            const auto hold = std::find(rig.Real_time.begin(), rig.Real_time.end(), "!");
            ASSERT_NE(hold, rig.Real_time.end());
            ASSERT_NE(hold + 1, rig.Real_time.end());
            EXPECT_EQ(*(hold + 1), "?");
            EXPECT_EQ(rig.Resets, 2) << "the job's own reset, then the Stop's";
            EXPECT_TRUE(rig.Dialogs.Boxes.empty()) << "no fold question after a cancel";
            EXPECT_TRUE(rig.Messages.Text.ends_with("End of punch\r\n"));
            EXPECT_FALSE(rig.Job.Job_actif);
            EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
        }
    }
}

TEST(Punch_job, nothing_reaches_the_machine_after_a_simulated_job_nor_when_it_is_stopped) {
    Job_rig rig;
    rig.Piece_of(4);
    rig.Punch.Simulation_mode_Click();
    rig.Watch([&] {
        if (!rig.Job.Fin_demandee && rig.Shown("G0 X"))
            rig.Punch.Stop_button_Click();
    });
    EXPECT_EQ(rig.Punch_click(), Job_outcome::Cancelled);
    rig.Punch.Stop_button_Click(); // once more, after the job
    EXPECT_TRUE(rig.Settle());
    EXPECT_TRUE(rig.Port.Writes.empty());
    EXPECT_TRUE(rig.Shown("Punch cancelled"));
}

// Grbl refuses the homing line (single-axis homing not built in, homing off, any error) or
// the homing never ends: the job stops there, with the head position unknown and how to go on.
TEST(Punch_job, a_refused_or_endless_homing_stops_the_job_before_any_move) {
    for (const char *reply : {"error:3\r\n", "error:5\r\n", "error:9\r\n", ""}) {
        SCOPED_TRACE(reply);
        Job_rig rig;
        rig.Piece_of(4);
        rig.Reply = [reply](const std::string &line) -> std::string {
            return line.starts_with("$H") ? reply : "ok\r\n";
        };
        EXPECT_EQ(rig.Punch_click(), Job_outcome::Without_origin);
        if (*reply) {
            EXPECT_EQ(rig.Received.back(), "M5") << "the tool off, nothing else";
            EXPECT_EQ(rig.Received[rig.Received.size() - 2], "$HX ;X origin search");
        } else { // a homing still under way reads no line: a reset switches the tool off
            EXPECT_EQ(rig.Received.back(), "$HX ;X origin search");
            EXPECT_EQ(rig.Port.Writes.back(), "\x18");
        }
        EXPECT_TRUE(
            rig.Shown("The homing $HX did not complete: the head position is unknown and nothing "
                      "more was sent. Check that homing is enabled in Grbl ($22=1, and single-axis "
                      "homing for $HX)"))
            << rig.Messages.Text;
        EXPECT_TRUE(rig.Shown("Punch stopped"));
        EXPECT_FALSE(rig.Job.Job_actif);
        EXPECT_FALSE(std::filesystem::exists(rig.Layout.Piece.Fichier_midi + ".rep"))
            << "nothing was cut";
        EXPECT_TRUE(rig.Layout.State.Punch_button_enabled);
    }
}

// Another program (a tamvik-cli gcode of the same piece for the punch) replaced the G-code
// file between its writing and the job: the job refuses it rather than stream another roll.
TEST(Punch_job, a_gcode_file_replaced_since_it_was_written_is_not_streamed) {
    Job_rig rig;
    rig.Piece_of(4);
    {
        std::ofstream other(rig.Layout.State.Gcode_file, std::ios::binary | std::ios::trunc);
        other << ";Punch gcode of the file : piece.mid\r\nM3 S1000 F8000\r\nG0 M5 S0\r\n";
    }
    EXPECT_EQ(rig.Send(), Job_outcome::Refuse);
    EXPECT_TRUE(rig.Received.empty());
    EXPECT_EQ(rig.Resets, 0);
    EXPECT_TRUE(
        rig.Shown("was changed by another program since this roll was written: nothing was sent"))
        << rig.Messages.Text;
}

// Overrides are the machine's, not the roll's: a job stopped while Grbl reported some says
// them, for the resume; one without says nothing of them.
TEST(Punch_job, a_job_stopped_with_overrides_says_them_for_its_resume) {
    for (const bool overridden : {true, false}) {
        SCOPED_TRACE(overridden);
        Job_rig rig;
        rig.Piece_of(12);
        rig.Moving = true;
        if (overridden)
            rig.Overrides = "|Ov:120,100,90";
        rig.Watch([&] {
            if (rig.Job.Trous_envoyes >= 6 && !rig.Job.Fin_demandee)
                rig.Punch.Stop_button_Click();
        });
        EXPECT_EQ(rig.Punch_click(), Job_outcome::Cancelled);
        EXPECT_TRUE(rig.Settle());
        EXPECT_EQ(rig.Shown("The job ran with overrides (feed 120 %, power 90 %)"), overridden)
            << rig.Messages.Text;
        // The resume file keeps them apart from the roll, and the resumed job says them.
        std::string error;
        const auto resume = Read_resume(rig.Layout.Piece.Fichier_midi + ".rep", ".", error);
        ASSERT_TRUE(resume) << error;
        EXPECT_EQ(resume->Point.Overloads.has_value(), overridden);
        if (!overridden)
            continue;
        EXPECT_EQ(*resume->Point.Overloads, std::make_pair(120, 90));
        Piece_state &piece = rig.Layout.Piece;
        piece.Reprise = true;
        piece.Resume_at = resume->Point;
        piece.Reprise_temps = resume->Point.Marque_debut;
        rig.Messages.Text.clear();
        rig.Watch([] {});
        EXPECT_EQ(rig.Send(), Job_outcome::Finished);
        EXPECT_TRUE(rig.Shown(
            "The stopped job ran with overrides (feed 120 %, power 90 %): set them again in "
            "the machine panel if the cardboard needs them"))
            << rig.Messages.Text;
    }
}

// A job that fails in the middle (here its window hook throws) ends like any other: its
// procedure returns to the loop, the failure is told, and nothing says it still runs.
TEST(Punch_job, a_job_that_fails_midway_gives_its_state_back) {
    Job_rig rig;
    rig.Piece_of(8);
    std::vector<std::string> told;
    rig.Loop.On_failure = [&](const std::string &what) { told.push_back(what); };
    int lines = 0;
    rig.After_line = [&] {
        if (++lines == 10)
            throw std::runtime_error("the view is gone");
    };
    rig.Loop.Spawn(
        [](Punch_job &job) -> Task<void> { co_await job.Punch_button_Click(); }(rig.Punch));
    EXPECT_TRUE(rig.Settle());
    EXPECT_EQ(told, std::vector<std::string>{"the view is gone"});
    EXPECT_FALSE(rig.Job.Job_actif);
    EXPECT_FALSE(rig.Job.Punch_en_cours);
    EXPECT_FALSE(rig.Punch.Occupe());
    const size_t writes = rig.Port.Writes.size();
    rig.Clock.Advance(5000); // no status polling is left behind
    EXPECT_EQ(rig.Port.Writes.size(), writes);
}
