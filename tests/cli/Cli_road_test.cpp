// tamvik-cli gcode and render over the demo piece, in a temporary HOME.
#include "Cli_run.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Cli_road : ::testing::Test {
    QTemporaryDir Home;
    const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    QString Output;

    int Run(const QStringList &args) {
        const tamvik::test::Cli_result result = tamvik::test::Run_cli(Home.path(), args);
        Output = QString::fromStdString(result.Out);
        return result.Exit;
    }
    QString Temp() const { return Home.path() + "/Documents/Tamvik/Temp/"; }
};

QColor At(const QImage &image, int x, int y) {
    return image.pixelColor(x, y);
}

} // namespace

TEST_F(Cli_road, gcode_writes_the_file_where_the_program_does_and_the_flags_are_not_saved) {
    ASSERT_EQ(Run({"gcode", "--machine", "punch", Demo}), 0);
    EXPECT_TRUE(Output.contains("Gcode generation for punch perforator"));
    EXPECT_TRUE(Output.contains("Ready to punch"));
    QFile file(Temp() + "frere-jacques.mid.gcode");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith(";Punch gcode of the file : frere-jacques.mid"));
    EXPECT_FALSE(QFile::exists(Home.path() + "/.config/Tamvik/Tamvik.ini"));

    const QString single = Home.path() + "/roll.gcode";
    ASSERT_EQ(Run({"gcode", "--output", single, Demo}), 0);
    EXPECT_TRUE(QFile::exists(single));
    EXPECT_TRUE(Output.contains("Gcode generation for laser perforator"));
}

TEST_F(Cli_road, gcode_fails_for_a_file_that_cannot_be_converted) {
    QFile bad(Home.path() + "/bad.mid");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a midi file");
    bad.close();
    EXPECT_EQ(Run({"gcode", bad.fileName()}), 1);
    EXPECT_TRUE(Output.contains("Midifile corrupt: header MThd not in file."));
    EXPECT_EQ(Run({"gcode", "--machine", "drill", Demo}), 2);
}

TEST_F(Cli_road, gcode_takes_a_personal_scale_and_refuses_one_it_cannot_read) {
    ASSERT_TRUE(QDir().mkpath(Home.path() + "/Documents/Tamvik/Instruments"));
    QFile scale(Home.path() + "/Documents/Tamvik/Instruments/Wide.txt");
    ASSERT_TRUE(scale.open(QIODevice::WriteOnly));
    // Every note from C1 to C5, the demo piece's among them, 7 mm apart from 20 mm on.
    scale.write("60\r\n400\r\n20\r\n7\r\n0\r\n 49\r\n");
    for (int note = 36; note <= 84; ++note)
        scale.write(QByteArray::number(note) + "\r\n");
    scale.close();
    ASSERT_EQ(Run({"gcode", "--scale", "Wide", Demo}), 0);
    EXPECT_TRUE(Output.contains("Standard : Wide"));
    EXPECT_FALSE(Output.contains("not in the organ scale"));
    EXPECT_EQ(Run({"gcode", "--scale", "Narrow", Demo}), 2);
}

TEST_F(Cli_road, an_unreadable_settings_file_gives_the_first_runs_gcode) {
    ASSERT_EQ(Run({"gcode", Demo}), 0);
    QFile first_run(Temp() + "frere-jacques.mid.gcode");
    ASSERT_TRUE(first_run.open(QIODevice::ReadOnly));
    const QByteArray expected = first_run.readAll();
    const QString first_report = Output;
    first_run.close();
    EXPECT_TRUE(expected.contains("G92 X5 Y0"));
    EXPECT_TRUE(first_report.contains("Estimated punch duration : 00:23:22"));
    // A folder where the settings file should be: it cannot be read (even by root).
    ASSERT_TRUE(QDir().mkpath(Home.path() + "/.config/Tamvik/Tamvik.ini"));
    ASSERT_TRUE(QFile::remove(Temp() + "frere-jacques.mid.gcode"));
    ASSERT_EQ(Run({"gcode", Demo}), 0);
    QFile damaged(Temp() + "frere-jacques.mid.gcode");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), expected);
    EXPECT_EQ(Output, first_report);
}

// The demo piece drawn through the real Qt surface: the first bass hole (track 1, from
// 0 ms) is cut from X 9 to 12 mm; at zoom 3 and 3 units per mm across it lies at
// x 0..45 and y 364..373 of the 400-unit strip.
TEST_F(Cli_road, render_draws_the_demo_roll_with_its_holes_travel_and_background) {
    const QString png = Home.path() + "/roll.png";
    ASSERT_EQ(Run({"render", Demo, "--output", png, "--zoom", "3"}), 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), 400);
    EXPECT_GT(image.width(), 5000); // 1.94 m of roll at 3 units per mm
    EXPECT_EQ(At(image, 20, 368), QColor(184, 208, 231));
    EXPECT_EQ(At(image, 20, 100), QColor(216, 181, 141));
    bool travel = false;
    for (int x = 0; x < 600 && !travel; ++x)
        for (int y = 0; y < image.height() && !travel; ++y)
            travel = At(image, x, y) == QColor(0, 128, 255);
    EXPECT_TRUE(travel);
}

// The demo piece's last note ends at 32.356 s; the WAV holds it and half a second of
// release, in 16-bit stereo at 44.1 kHz, rendered without any sound device.
TEST_F(Cli_road, play_renders_the_demo_piece_to_a_wav_of_its_length) {
    auto seconds = [](const QString &path) {
        QFile wav(path);
        if (!wav.open(QIODevice::ReadOnly))
            return -1.0;
        const QByteArray header = wav.read(44);
        if (header.size() < 44 || !header.startsWith("RIFF") || header.mid(8, 8) != "WAVEfmt ")
            return -1.0;
        const auto u32 = [&](int at) {
            return quint32(quint8(header[at])) | quint32(quint8(header[at + 1])) << 8 |
                   quint32(quint8(header[at + 2])) << 16 | quint32(quint8(header[at + 3])) << 24;
        };
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(wav.size(), 44 + qint64(u32(40)));
        return u32(40) / (44100.0 * 4);
    };
    const QString wav = Home.path() + "/preview.wav";
    ASSERT_EQ(Run({"play", Demo, "--output", wav}), 0);
    EXPECT_NEAR(seconds(wav), 32.356 + 0.5, 0.001);
    ASSERT_EQ(Run({"play", Demo, "--output", wav, "--from", "10000", "--to", "20000"}), 0);
    EXPECT_GT(seconds(wav), 10.0);
    EXPECT_LT(seconds(wav), 11.5); // from the first note at 10 s to the one that reaches 20 s
    EXPECT_EQ(Run({"play", Demo, "--output", wav, "--from", "soon"}), 2);
}

TEST_F(Cli_road, gcode_takes_the_roll_choices_for_this_run_and_refuses_bad_ones) {
    ASSERT_EQ(Run({"gcode", Demo}), 0);
    EXPECT_TRUE(Output.contains("   - 12 notes overlap or touch another of their track: the choice "
                                "to merge overlapping notes would cut them as 6"));
    EXPECT_FALSE(Output.contains("Cutting order shortest"));

    ASSERT_EQ(Run({"gcode", "--merge-overlaps", "--min-gap", "1.2", "--order", "shortest", Demo}),
              0);
    EXPECT_TRUE(Output.contains("   - Overlapping notes merged : 12 notes into 6, "));
    EXPECT_TRUE(Output.contains("   - Cardboard kept between repeats (1.20 mm) : "));
    EXPECT_TRUE(Output.contains("   - Cutting order shortest : travel "));
    EXPECT_TRUE(Output.contains("   - Estimated time saved by the order : "));
    EXPECT_FALSE(QFile::exists(Home.path() + "/.config/Tamvik/Tamvik.ini"));

    EXPECT_EQ(Run({"gcode", "--order", "fastest", Demo}), 2);
    EXPECT_EQ(Run({"gcode", "--min-gap", "-1", Demo}), 2);
    EXPECT_EQ(Run({"gcode", "--min-gap", "wide", Demo}), 2);
    EXPECT_EQ(Run({"gcode", Demo, "--order"}), 2);
}
