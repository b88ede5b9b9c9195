// tamvik-cli export and advise as the real binary in a temporary HOME, and the demo
// piece's G-code files, which the note choices at their defaults leave byte for byte.
#include "Cli_run.h"
#include "tests/support/Midi_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the command-line program in a temporary home and checks its exit code, its printed text and
// the files it writes. Run keeps the streams of the latest run, which Printed and the failure
// messages then read, so checks belong right after their run. GoogleTest builds a new fixture for
// each test, so settings stored under Home last from run to run within a test but do not reach the
// next one.
struct Cli_export : ::testing::Test {
    QTemporaryDir Home;
    const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";
    std::string Out, Err;

    int Run(const QStringList &args) {
        const tamvik::test::Cli_result result = tamvik::test::Run_cli(Home.path(), args);
        Out = result.Out;
        Err = result.Err;
        return result.Exit;
    }
    bool Printed(const std::string &text) const { return Out.find(text) != std::string::npos; }
    // Times are deltas, so the keys sound one after another, 480 ticks each, on channel 0, which
    // the program prints as Ch 1. A key given twice makes two notes.
    QString Write_piece(const QString &name, std::initializer_list<int> keys) {
        tamvik::test::Midi_track track;
        for (int key : keys)
            track.Note_on(0, 0, key, 100).Note_off(480, 0, key);
        track.End();
        const tamvik::test::Bytes bytes = tamvik::test::Midi_file(0, 480, {track});
        QFile file(Home.path() + "/" + name);
        // EXPECT rather than ASSERT, here and in Sha256: a fatal assertion returns without a value
        // and compiles only in void functions.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    QByteArray Sha256(const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }
};

} // namespace

TEST_F(Cli_export, writes_the_pdf_and_the_svg_and_refuses_what_it_cannot) {
    const QString pdf = Home.path() + "/roll.pdf", svg = Home.path() + "/roll.svg";
    ASSERT_EQ(Run({"export", Demo, "--pdf", pdf, "--paper", "letter", "--svg", svg}), 0) << Err;
    EXPECT_TRUE(Printed("Roll exported: " + pdf.toStdString() +
                        ", 10 pages of Letter. Print it at 100 % (actual size)"));
    EXPECT_TRUE(Printed("Roll exported as SVG in millimetres: " + svg.toStdString()));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_TRUE(QFile::exists(svg));

    // Exit 2 is a command line refused; exit 1, below, is a valid one whose file could not be
    // written.
    EXPECT_EQ(Run({"export", Demo, "--pdf", pdf, "--paper", "a3"}), 2);
    EXPECT_EQ(Run({"export", Demo}), 2); // nothing to write
    EXPECT_EQ(Run({"export", Demo, "--svg", Home.path() + "/missing/roll.svg"}), 1);
    EXPECT_TRUE(Printed("Roll not exported: The file " + Home.path().toStdString() +
                        "/missing/roll.svg could not be written (No such file or directory)"));
}

TEST_F(Cli_export, advise_counts_every_shift_and_channel_and_names_the_best) {
    // Key 43 comes twice and counts twice, hence 8 notes. Shifted by +5, 61 becomes 66, the key
    // that 90 reaches at -24.
    const QString low = Write_piece("low.mid", {43, 45, 52, 63, 59, 61, 43, 90});
    ASSERT_EQ(Run({"advise", low.toStdString().c_str()}), 0) << Err;
    // The road's report beside the table, on standard error.
    EXPECT_NE(
        Err.find("Transposing by +5 semitones leaves 1 note outside the scale instead of 8\n"),
        std::string::npos);
    EXPECT_TRUE(Out.starts_with("Notes outside the scale")) << Out;
    EXPECT_TRUE(
        Printed("Notes outside the scale for each transposition (semitones) of the 8 notes"));
    EXPECT_TRUE(Printed("  Shift    All   Ch 1\n"));
    EXPECT_TRUE(Printed("\n     +5      1      1\n"));
    EXPECT_TRUE(Printed("\n      0      8      8\n"));
    EXPECT_TRUE(Printed("\n    -24      7      7\n")); // 90 - 24 is on track 6

    ASSERT_EQ(Run({"advise", Demo}), 0) << Err; // already on the scale: no advice
    EXPECT_EQ(Err.find("Transposing by"), std::string::npos);
    EXPECT_TRUE(Printed("  Shift    All   Ch 1   Ch 2   Ch 3\n")); // the demo's three voices
    EXPECT_TRUE(Printed("\n      0      0      0      0      0\n"));
    EXPECT_EQ(Run({"advise"}), 2);
}

// The demo piece's G-code files as they were written before the note choices existed.
TEST_F(Cli_export, the_note_choices_at_their_defaults_leave_every_gcode_file_as_it_was) {
    // The digests cover whole files, so one changed byte fails the test, and an intended change of
    // the G-code needs new ones. The laser stays first: files[0] is compared again below.
    const std::pair<const char *, QByteArray> files[] = {
        {"laser", "9a8994c560265c7f54a0841b4c81401321a280637ad91e98059ea30fc8a0ff3c"},
        {"punch", "7986577673925a1b9b6a78697b5cca07034287ad36302bb8bcedf10b8026eca2"},
    };
    // The round without keys must come first, since stored settings remain in Home for the later
    // runs.
    for (bool stored : {false, true}) {
        if (stored) { // the keys written as the program saves them
            // The block ends before the program starts because the QSettings destructor writes
            // pending changes to the file.
            QSettings settings(Home.path() + "/.config/Tamvik/Tamvik.ini", QSettings::IniFormat);
            settings.setValue("Startup/Transposition", "0");
            settings.setValue("Startup/Sans_percussions", "0");
        }
        for (const auto &[machine, sha] : files) {
            const QString output = Home.path() + "/" + machine + ".gcode";
            ASSERT_EQ(Run({"gcode", "--machine", machine, "--output", output, Demo}), 0) << Err;
            EXPECT_EQ(Sha256(output), sha) << machine << (stored ? " with the keys stored" : "");
        }
    }
    { // the stored keys are read: a real transposition makes another roll
        QSettings settings(Home.path() + "/.config/Tamvik/Tamvik.ini", QSettings::IniFormat);
        settings.setValue("Startup/Transposition", "12");
    }
    const QString shifted = Home.path() + "/shifted.gcode";
    ASSERT_EQ(Run({"gcode", "--output", shifted, Demo}), 0) << Err;
    // A different digest shows that the program reads this settings file, so the round with stored
    // defaults above did exercise the keys.
    EXPECT_NE(Sha256(shifted), files[0].second);
    EXPECT_TRUE(Printed("Transposition : +12 semitones\n"));
}
