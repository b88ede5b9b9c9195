// tamvik-cli as a Unix program: "-" for standard input and output, the exit codes, a --help
// for every command, and the commands that only read leaving the home as it was.
#include "Cli_run.h"
#include "cli/Commands.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tamvik::test {
namespace {

const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";

QByteArray Read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Every file and folder below `folder`, with each file's size and time of change (a folder's
// own time changes when a working file was made and removed in it).
std::map<std::string, std::string> Tree(const QString &folder) {
    std::map<std::string, std::string> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        tree[info.filePath().toStdString()] =
            info.isDir() ? "folder"
                         : (QString::number(info.size()) + " " +
                            info.lastModified().toString(Qt::ISODateWithMs))
                               .toStdString();
    }
    return tree;
}

struct Cli_conventions : ::testing::Test {
    QTemporaryDir Home;
    QTemporaryDir Elsewhere; // the files the commands are told to write
    Cli_result Run(const QStringList &args, const QByteArray &input = {}) {
        return Run_cli(Home.path(), args, {}, TAMVIK_CLI_PATH, input);
    }
};

// Each command that reads a piece takes it from standard input as from the file, and each
// file it writes goes to standard output as it would to the file, the report then on
// standard error.
TEST_F(Cli_conventions, a_dash_is_standard_input_and_standard_output) {
    const QByteArray piece = Read(Demo);
    const QString out = Elsewhere.path() + "/out";
    struct Case {
        QStringList File_args;   // with the piece's file, writing to `out` when there is one
        QStringList Stream_args; // with "-" for what was a file (the piece: its first word)
        QByteArray Starts;       // how the data begins
        bool Report_on_error;    // the report goes to standard error once the data is on stdout
    };
    const Case cases[] = {
        {{"events", Demo}, {"events", "-"}, "TEMP 0000000", false},
        {{"advise", Demo}, {"advise", "-"}, "Notes outside the scale", true},
        {{"gcode", "--output", out, Demo}, {"gcode", "--output", "-", Demo}, ";", true},
        {{"render", Demo, "--output", out}, {"render", "-", "--output", "-"}, "\x89PNG", true},
        {{"export", Demo, "--svg", out}, {"export", "-", "--svg", "-"}, "<?xml", true},
        {{"export", Demo, "--pdf", out}, {"export", Demo, "--pdf", "-"}, "%PDF-", true},
        {{"play", Demo, "--to", "2000", "--output", out},
         {"play", "-", "--to", "2000", "--output", "-"},
         "RIFF",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Stream_args.join(' ').toStdString());
        QFile::remove(out);
        const Cli_result to_file = Run(c.File_args);
        ASSERT_EQ(to_file.Exit, 0) << to_file.Err;
        const bool from_standard_input = c.Stream_args[1] == "-";
        const Cli_result streamed = Run(c.Stream_args, from_standard_input ? piece : "");
        ASSERT_EQ(streamed.Exit, 0) << streamed.Err;
        const QByteArray data = QByteArray::fromStdString(streamed.Out);
        EXPECT_TRUE(data.startsWith(c.Starts)) << streamed.Out.substr(0, 80);
        QByteArray expected =
            QFile::exists(out) ? Read(out) : QByteArray::fromStdString(to_file.Out);
        if (from_standard_input) // the piece read from standard input is called stdin
            expected.replace(Demo.toUtf8(), "stdin").replace("frere-jacques.mid", "stdin");
        if (c.Starts != "%PDF-") { // a PDF holds the time it was made
            EXPECT_EQ(data.size(), expected.size());
            EXPECT_TRUE(data == expected); // the same bytes, whichever way they went
        }
        if (c.Report_on_error) {
            EXPECT_TRUE(Has(streamed.Err, "Midi file de-assembling")) << streamed.Err;
        }
    }
    // A piece from standard input is called stdin: its G-code file says so.
    const QString named = Elsewhere.path() + "/named.gcode";
    ASSERT_EQ(Run({"gcode", "--output", named, "-"}, piece).Exit, 0);
    EXPECT_TRUE(Read(named).startsWith(";Laser gcode of the file : stdin"))
        << Read(named).left(60).toStdString();
    // Nothing on standard input: a piece without a note, said on standard error.
    const Cli_result empty = Run({"gcode", "--output", "-", "-"});
    EXPECT_EQ(empty.Exit, 1);
    EXPECT_EQ(empty.Out, "");
    EXPECT_TRUE(Has(empty.Err, "tamvik-cli gcode: -: ")) << empty.Err;
}

TEST_F(Cli_conventions, send_takes_a_piece_on_standard_input_and_keeps_it_for_its_resume) {
    const Cli_result run = Run({"send", "--simulate", "--quiet", "-"}, Read(Demo).left(400));
    EXPECT_EQ(run.Exit, 1); // a piece cut short: its roll is refused, nothing is sent
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Has(run.Err,
                    "tamvik-cli send: " + Home.path().toStdString() + "/.cache/tamvik/stdin.mid: "))
        << run.Err;
    EXPECT_EQ(Read(Home.path() + "/.cache/tamvik/stdin.mid"), Read(Demo).left(400));
}

// 0 success, 1 failure, 2 a usage error: the usage on standard error, nothing on standard
// output, nothing done.
TEST_F(Cli_conventions, the_exit_code_tells_success_failure_and_usage_errors) {
    const QString bad = Elsewhere.path() + "/bad.mid", nowhere = Elsewhere.path() + "/none.mid";
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a midi file");
    }
    struct Case {
        QStringList Args;
        int Exit;
        std::string Err; // a part of standard error
    };
    const Case cases[] = {
        {{}, 2, "Usage: tamvik-cli COMMAND"},
        {{"drill"}, 2, "tamvik-cli: unknown command 'drill'"},
        {{"gcode"}, 2, "tamvik-cli gcode: no FILE.mid... given\nUsage: tamvik-cli gcode "},
        {{"gcode", "--fast", Demo}, 2, "tamvik-cli gcode: unknown option --fast\n"},
        {{"gcode", "--scale", "Narrow", Demo}, 2, "tamvik-cli gcode: unknown scale 'Narrow'"},
        {{"gcode", "--machine", "drill", Demo}, 2, "unknown machine 'drill'"},
        {{"gcode", "--output", "x", Demo, Demo}, 2, "--output takes a single MIDI file"},
        {{"render", Demo}, 2, "tamvik-cli render: --output FILE is needed"},
        {{"play", Demo, "--output"}, 2, "--output needs a value (FILE)"},
        {{"export", Demo}, 2, "give --pdf FILE, --svg FILE or both"},
        {{"export", Demo, "--pdf", "-", "--svg", "-"}, 2, "only one of --pdf and --svg"},
        {{"events", Demo, Demo}, 2, "more than one FILE given"},
        {{"advise", "--quiet=yes", Demo}, 2, "--quiet takes no value"},
        {{"send", "--port", "99", Demo}, 2, "the port number is a whole number from 0 to 32"},
        {{"probe", "extra"}, 2, "unexpected argument extra"},
        {{"upload", "--port", "0"}, 2, "--board uno|nano|nano-old is needed"},
        {{"events", nowhere}, 1, "tamvik-cli events: " + nowhere.toStdString() + ": "},
        {{"gcode", bad}, 1, "tamvik-cli gcode: " + bad.toStdString() + ": Midifile corrupt"},
        {{"render", nowhere, "--output", "-"}, 1, "tamvik-cli render: " + nowhere.toStdString()},
        {{"send", "--simulate", nowhere},
         1,
         "tamvik-cli send: cannot read " + nowhere.toStdString()},
        {{"gcode", Demo}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const Cli_result run = Run(c.Args);
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_TRUE(Has(run.Err, c.Err)) << run.Err;
        if (c.Exit == 2) {
            EXPECT_EQ(run.Out, "");
            EXPECT_TRUE(
                c.Args.size() < 2 ||
                Has(run.Err, "See tamvik-cli " + c.Args.front().toStdString() + " --help.\n"))
                << run.Err;
        }
    }
}

// A failure names its file on standard error and the other files are still made; the
// report says where each G-code file went.
TEST_F(Cli_conventions, gcode_names_each_failure_and_says_where_each_file_went) {
    const QString bad = Elsewhere.path() + "/bad.mid", nowhere = Elsewhere.path() + "/none.mid";
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a midi file");
    }
    const Cli_result run = Run({"gcode", bad, nowhere, Demo});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Has(run.Err, "tamvik-cli gcode: " + bad.toStdString() +
                                 ": Midifile corrupt: header MThd not in file.\n"))
        << run.Err;
    EXPECT_TRUE(Has(run.Err, "tamvik-cli gcode: " + nowhere.toStdString() + ": ")) << run.Err;
    const std::string written =
        Home.path().toStdString() + "/Documents/Tamvik/Temp/frere-jacques.mid.gcode";
    EXPECT_TRUE(Has(run.Out, "Ready to punch\n\nG-code file: " + written + "\n")) << run.Out;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(written)));
}

// Every command's --help (or -h, wherever it stands) prints its usage, its options and an
// example on standard output and does nothing else.
TEST_F(Cli_conventions, every_command_has_a_help_of_its_own) {
    for (const cli::Command &command : cli::Commands()) {
        const QString name = QString::fromUtf8(command.Name.data(), qsizetype(command.Name.size()));
        SCOPED_TRACE(name.toStdString());
        for (const QStringList &args : {QStringList{name, "--help"}, QStringList{name, Demo, "-h"},
                                        QStringList{name, "--device", "/nonexistent", "--help"}}) {
            const Cli_result run = Run(args);
            EXPECT_EQ(run.Exit, 0);
            EXPECT_EQ(run.Err, "");
            EXPECT_TRUE(run.Out.starts_with("Usage: tamvik-cli " + name.toStdString())) << run.Out;
            EXPECT_TRUE(Has(run.Out, "\nOptions:\n")) << run.Out;
            EXPECT_TRUE(Has(run.Out, "  -h, --help ")) << run.Out;
            EXPECT_TRUE(Has(run.Out, "\nExample:\n  tamvik-cli " + name.toStdString() + " "))
                << run.Out;
        }
        const Cli_result listed = Run({"--help"});
        EXPECT_TRUE(Has(listed.Out, "\n  " + name.toStdString() + " ")) << listed.Out;
    }
    EXPECT_TRUE(Has(Run({"--help"}).Out, "Exit status: 0 success; 1 failure"));
    EXPECT_FALSE(QFile::exists(Home.path() + "/Documents"));
}

// The commands that only read a piece leave the home as it was, whatever they write and
// wherever it goes.
TEST_F(Cli_conventions, the_commands_that_only_read_leave_the_home_as_it_was) {
    const QString out = Elsewhere.path();
    const QByteArray piece = Read(Demo);
    const QStringList runs[] = {
        {"advise", Demo},
        {"render", Demo, "--output", out + "/roll.png"},
        {"render", "-", "--output", "-"},
        {"export", Demo, "--pdf", out + "/roll.pdf", "--svg", out + "/roll.svg"},
        {"export", Demo, "--svg", "-"},
        {"play", Demo, "--to", "1000", "--output", out + "/roll.wav"},
        {"play", Demo, "--to", "1000", "--output", "-"},
        {"events", "-"},
    };
    // A home as the window leaves it: settings, documents, a cache of another program.
    ASSERT_TRUE(QDir().mkpath(Home.path() + "/Documents/Tamvik/Temp"));
    ASSERT_TRUE(QDir().mkpath(Home.path() + "/.cache/other"));
    const auto before = Tree(Home.path());
    for (const QStringList &args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Cli_result run = Run(args, args.contains("-") ? piece : "");
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(Tree(Home.path()), before);
    }
    // Nor in a home that has nothing yet.
    QTemporaryDir bare;
    ASSERT_EQ(
        Run_cli(bare.path(), {"render", "-", "--output", "-"}, {}, TAMVIK_CLI_PATH, piece).Exit, 0);
    EXPECT_TRUE(Tree(bare.path()).empty());
}

} // namespace
} // namespace tamvik::test
