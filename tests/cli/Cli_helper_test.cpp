// tamvik-cli starts on Qt's core library alone and hands the machine's commands to
// tamvik-cli-machine and render, export and play to tamvik-cli-media: what each command loads, and
// a missing helper.
#include "Cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tamvik::test::Run_cli;

namespace {

const QString Demo = QString(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid";

// The shared libraries a run loaded, as the dynamic loader tells them.
std::string Loaded(const QString &home, const QStringList &args) {
    return Run_cli(home, args, "LD_DEBUG=libs").Err;
}

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Cli_helper, each_command_loads_only_the_libraries_it_uses) {
    QTemporaryDir home;
    const char *drawing_or_sound[] = {"libQt6Gui",  "libQt6Widgets", "libfluidsynth",
                                      "libsndfile", "libasound",     "libX11"};
    const QStringList plain[] = {
        {"--version"}, {"events", Demo}, {"gcode", Demo}, {"advise", Demo}};
    for (const QStringList &args : plain) {
        const std::string loaded = Loaded(home.path(), args);
        ASSERT_TRUE(Has(loaded, "libc.so")) << args.join(' ').toStdString() << ":\n" << loaded;
        EXPECT_TRUE(Has(loaded, "libQt6Core")) << args.join(' ').toStdString() << ":\n" << loaded;
        EXPECT_FALSE(Has(loaded, "libQt6SerialPort"))
            << args.join(' ').toStdString() << " loads the serial port";
        for (const char *library : drawing_or_sound)
            EXPECT_FALSE(Has(loaded, library))
                << args.join(' ').toStdString() << " loads " << library;
    }
    // probe runs in the machine helper, on Qt's core and serial port.
    const std::string probe =
        Loaded(home.path(), {"probe", "--device", home.path() + "/no such port"});
    EXPECT_TRUE(Has(probe, "libQt6SerialPort")) << probe;
    for (const char *library : drawing_or_sound)
        EXPECT_FALSE(Has(probe, library)) << "probe loads " << library;
    // render runs in the helper, which draws with Qt Gui; its PNG is the command's output.
    const QString png = home.path() + "/roll.png";
    EXPECT_TRUE(Has(Loaded(home.path(), {"render", Demo, "--output", png}), "libQt6Gui"));
    EXPECT_TRUE(QFile::exists(png));
}

TEST(Cli_helper, help_lists_the_helper_commands_and_a_missing_helper_is_said_not_guessed) {
    QTemporaryDir home;
    const std::string help = Run_cli(home.path(), {"--help"}).Out;
    EXPECT_LT(help.find("\n  play "), help.find("\n  probe ")); // one list in name order
    EXPECT_LT(help.find("\n  probe "), help.find("\n  render "));
    // Each command tamvik-cli leaves to its helper is one the helper runs: its own usage line.
    for (const char *command : {"export", "play", "render"}) {
        const tamvik::test::Cli_result run = Run_cli(home.path(), {command, Demo, "--bad"});
        EXPECT_EQ(run.Exit, 2) << command;
        EXPECT_TRUE(Has(run.Err, std::string("tamvik-cli ") + command +
                                     ": unknown option --bad\nUsage: tamvik-cli " + command))
            << run.Err;
    }

    // tamvik-cli alone in a folder: the helpers' commands fail with the reason, the others run.
    const QString lone = home.path() + "/bin/tamvik-cli";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/bin"));
    ASSERT_TRUE(QFile::copy(TAMVIK_CLI_PATH, lone));
    const QString png = home.path() + "/roll.png";
    const tamvik::test::Cli_result render =
        Run_cli(home.path(), {"render", Demo, "--output", png}, {}, lone);
    EXPECT_EQ(render.Exit, 1);
    EXPECT_TRUE(Has(render.Err, "tamvik-cli: the helper tamvik-cli-media")) << render.Err;
    EXPECT_TRUE(Has(render.Err, (home.path() + "/libexec/tamvik").toStdString())) << render.Err;
    EXPECT_FALSE(QFile::exists(png));
    const tamvik::test::Cli_result probe =
        Run_cli(home.path(), {"probe", "--device", home.path() + "/no such port"}, {}, lone);
    EXPECT_EQ(probe.Exit, 1);
    EXPECT_TRUE(
        Has(probe.Err, "tamvik-cli: the helper tamvik-cli-machine that talks to the machine"))
        << probe.Err;
    EXPECT_EQ(Run_cli(home.path(), {"gcode", Demo}, {}, lone).Exit, 0);
}
