// tamvik-cli over hostile pieces and a full disk: work refused before it starts, nothing to
// punch said so with a failing exit, and a file on a full disk left as it was.
#include "Cli_run.h"
#include "tests/support/Midi_writer.h"
#include "tests/support/Small_disk.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using tamvik::test::Midi_track;

struct Cli_bounds : ::testing::Test {
    QTemporaryDir Home;
    const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    std::string Out, Err;

    int Run(const QStringList &args) {
        const tamvik::test::Cli_result result = tamvik::test::Run_cli(Home.path(), args);
        Out = result.Out;
        Err = result.Err;
        return result.Exit;
    }
    QString Write_piece(const QString &name, const Midi_track &track, uint16_t division = 480) {
        const tamvik::test::Bytes bytes = tamvik::test::Midi_file(0, division, {track});
        QFile file(Home.path() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    void Store(const QString &key, const QString &value) {
        QSettings(Home.path() + "/.config/Tamvik/Tamvik.ini", QSettings::IniFormat)
            .setValue("Startup/" + key, value);
    }
};

// Notes held `seconds` from the start, at 1000 ms a tick, one on each key from 48 up.
Midi_track Held_notes(int count, uint32_t seconds) {
    Midi_track track;
    track.Tempo(0, 1000000);
    for (int k = 0; k < count; ++k)
        track.Note_on(0, 0, 48 + k, 100);
    for (int k = 0; k < count; ++k)
        track.Note_off(k == 0 ? seconds : 0, 0, 48 + k);
    track.End();
    return track;
}

} // namespace

// The 35 notes held 2.5 hours on a punch at roll speed 1000: refused at once, not after
// gigabytes of layout.
TEST_F(Cli_bounds, gcode_refuses_a_roll_beyond_the_work_bound_before_laying_it_out) {
    const QString piece = Write_piece("held.mid", Held_notes(35, 9000), 1);
    Store("Type_machine", "Punch");
    Store("Vitcarton", "1000");
    Store("L_poincon", "0.1");
    Store("Lgponts", "0");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"gcode", piece}), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(Out.find("more than the 10000000 a generation lays out: 35 notes over 02:30:00 with "
                       "roll speed (Vitcarton) 1000 mm/s, punch size in Y direction (L_poincon) "
                       "0.1 mm; no G-code generated, nothing to punch"),
              std::string::npos)
        << Out;
    EXPECT_EQ(Out.find("Ready to punch"), std::string::npos);
}

// A note from 9 999 s to 10 003 s no longer wraps into a cut back along the roll.
TEST_F(Cli_bounds, gcode_refuses_a_piece_longer_than_an_event_line_holds) {
    Midi_track track;
    track.Tempo(0, 1000000).Note_on(9999, 0, 57, 100).Note_off(4, 0, 57).End();
    EXPECT_EQ(Run({"gcode", Write_piece("late.mid", track, 1)}), 1);
    EXPECT_NE(Out.find("Midifile not supported: an event lies after 9999999 ms (2:46:39)"),
              std::string::npos)
        << Out;
    EXPECT_EQ(Out.find("Y599940"), std::string::npos);
    EXPECT_EQ(Out.find("Ready to punch"), std::string::npos);
}

TEST_F(Cli_bounds, gcode_of_a_roll_without_a_hole_fails_and_writes_nothing) {
    Midi_track track;
    track.Note_on(0, 0, 20, 100).Note_off(480, 0, 20).End(); // on no track
    const QString output = Home.path() + "/roll.gcode";
    EXPECT_EQ(Run({"gcode", "--output", output, Write_piece("off.mid", track)}), 1);
    EXPECT_NE(Out.find("Nothing to punch: none of the 1 notes is on a track of the scale"),
              std::string::npos)
        << Out;
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(Home.path() + "/Documents/Tamvik/Temp/off.mid.gcode"));
}

// Rolls no machine can cut: tracks beyond the roll's width, on a built-in scale and on a
// personal one of 51 tracks 100 mm apart on a 50 mm roll.
TEST_F(Cli_bounds, gcode_refuses_a_roll_whose_holes_leave_the_roll) {
    Store("Dist_notes", "100");
    Store("Talon", "1000");
    EXPECT_EQ(Run({"gcode", Demo}), 1);
    EXPECT_NE(
        Out.find("The holes of track 29 would end at X 3801.5 mm, beyond the roll's width of "
                 "127.33 mm: with the first note axis offset (Talon) \"1000\" and the rows of "
                 "notes axis spacing (Dist_notes) \"100\", the 29 tracks of the scale Varnel 27-29 "
                 "do not fit on the roll; no G-code generated, nothing to punch"),
        std::string::npos)
        << Out;
    EXPECT_FALSE(QFile::exists(Home.path() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode"));

    ASSERT_TRUE(QDir().mkpath(Home.path() + "/Documents/Tamvik/Instruments"));
    QFile scale(Home.path() + "/Documents/Tamvik/Instruments/wide.txt");
    ASSERT_TRUE(scale.open(QIODevice::WriteOnly));
    scale.write("60\n50\n6.5\n100\n0\n 51\n");
    for (int note = 36; note <= 86; ++note)
        scale.write(QByteArray::number(note) + "\n");
    scale.close();
    EXPECT_EQ(Run({"gcode", "--scale", "wide", Demo}), 1);
    EXPECT_NE(
        Out.find("The holes of track 51 would end at X 5008 mm, beyond the roll's width of 50 mm"),
        std::string::npos)
        << Out;
    EXPECT_EQ(Out.find("Ready to punch"), std::string::npos);
}

// A roll of 501 m, 2046 pages: the printed export is refused before it starts, the SVG is not.
TEST_F(Cli_bounds, export_refuses_more_pages_than_its_maximum) {
    Midi_track track;
    track.Tempo(0, 1000000).Note_on(500, 0, 57, 100).Note_off(1, 0, 57).End();
    const QString piece = Write_piece("far.mid", track, 1);
    Store("Vitcarton", "1000");
    const QString pdf = Home.path() + "/roll.pdf", svg = Home.path() + "/roll.svg";
    EXPECT_EQ(Run({"export", piece, "--pdf", pdf}), 1);
    EXPECT_NE(
        Err.find("Roll not exported: the roll needs 2046 pages of A4; a printed roll has at most "
                 "2000 pages"),
        std::string::npos)
        << Err;
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(Run({"export", piece, "--svg", svg}), 0) << Err;
}

// --output onto a full file system: the previous good file stays whole, the failure is said.
TEST_F(Cli_bounds, gcode_output_onto_a_full_disk_keeps_the_previous_file) {
    const std::string folder = (Home.path() + "/small").toStdString();
    tamvik::test::Small_disk disk(folder, 16 * 1024);
    const QString output = QString::fromStdString(folder) + "/roll.gcode";
    {
        QFile previous(output);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("G0 M5 S0\r\n");
    }
    EXPECT_EQ(Run({"gcode", "--output", output, Demo}), 1); // the demo's file is 27 kB
    EXPECT_EQ(Err.rfind("tamvik-cli gcode: " + Demo.toStdString() + ": G-code: ", 0), 0u) << Err;
    EXPECT_NE(Err.find("could not be written"), std::string::npos) << Err;
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("G0 M5 S0\r\n"));
    // Both streams into one pipe, as a log takes them: the report comes before the failure.
    const tamvik::test::Cli_result merged = tamvik::test::Run_cli(
        Home.path(),
        {"-c", "exec \"$0\" \"$@\" 2>&1", TAMVIK_CLI_PATH, "gcode", "--output", output, Demo}, {},
        "/bin/sh");
    EXPECT_EQ(merged.Exit, 1);
    const std::size_t report = merged.Out.find("Gcode generation for laser perforator");
    const std::size_t failure = merged.Out.find("tamvik-cli: ");
    ASSERT_NE(report, std::string::npos) << merged.Out;
    EXPECT_LT(report, failure) << merged.Out;
}

// One note held an hour: no WAV of gigabytes, unless the user asks for a part of it.
TEST_F(Cli_bounds, play_refuses_more_audio_than_its_maximum) {
    const QString piece = Write_piece("hour.mid", Held_notes(1, 3600), 1);
    const QString wav = Home.path() + "/preview.wav";
    EXPECT_EQ(Run({"play", piece, "--output", wav}), 1);
    EXPECT_NE(Err.find("the audio would last 3600 s, more than the 1800 s a WAV file is rendered "
                       "for (give --from and --to to render a part)"),
              std::string::npos)
        << Err;
    EXPECT_FALSE(QFile::exists(wav));
}

// Two short notes 1900 s apart: without --to the whole piece is rendered, so it is refused
// beyond the WAV's bound; from the last note on, the rest of the piece is rendered.
TEST_F(Cli_bounds, play_renders_the_whole_piece_when_no_end_is_given) {
    Midi_track track;
    track.Tempo(0, 1000000);
    track.Note_on(0, 0, 57, 100)
        .Note_off(1, 0, 57)
        .Note_on(1899, 0, 48, 100)
        .Note_off(1, 0, 48)
        .End();
    const QString piece = Write_piece("far apart.mid", track, 1);
    const QString wav = Home.path() + "/preview.wav";
    EXPECT_EQ(Run({"play", piece, "--output", wav}), 1);
    EXPECT_NE(Err.find("the audio would last 1901 s"), std::string::npos) << Err;
    EXPECT_FALSE(QFile::exists(wav));
    ASSERT_EQ(Run({"play", piece, "--output", wav, "--from", "1800000"}), 0) << Err;
    EXPECT_TRUE(Out.ends_with(wav.toStdString() + ": 1.500 s\n")) << Out;
}

// A piece with a huge delta time: a picture beyond its maximum is refused, no empty PNG left.
TEST_F(Cli_bounds, render_refuses_a_picture_beyond_its_maximum) {
    Midi_track track;
    track.Tempo(0, 1000000).Note_on(0, 0, 57, 100).Note_off(1, 0, 57);
    track.Note_on(9000, 0, 57, 100).Note_off(1, 0, 57).End();
    const QString png = Home.path() + "/roll.png";
    EXPECT_EQ(Run({"render", Write_piece("far.mid", track, 1), "--output", png}), 1);
    EXPECT_NE(Err.find("pixels, more than the 100000000 pixels a picture may have"),
              std::string::npos)
        << Err;
    EXPECT_FALSE(QFile::exists(png));
}
