// tamvik-cli starts on Qt's core alone and hands render, export and play to its helper
// tamvik-cli-media: what each command loads, and a helper that is missing.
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

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(Cli_helper, the_commands_without_drawing_or_sound_load_neither_qt_gui_nor_the_synthesizer) {
    QTemporaryDir home;
    const QStringList commands[] = {{"--version"}, {"events", Demo}, {"gcode", Demo}, {"advise", Demo},
                                    {"probe", "--device", home.path() + "/no such port"}};
    for (const QStringList &args : commands) {
        const std::string loaded = Loaded(home.path(), args);
        ASSERT_TRUE(Has(loaded, "libQt6Core")) << args.join(' ').toStdString();
        for (const char *library : {"libQt6Gui", "libQt6Widgets", "libfluidsynth", "libasound", "libX11"})
            EXPECT_FALSE(Has(loaded, library)) << args.join(' ').toStdString() << " loads " << library;
    }
    // render runs in the helper, which draws with Qt Gui; its PNG is the command's output.
    const QString png = home.path() + "/roll.png";
    EXPECT_TRUE(Has(Loaded(home.path(), {"render", Demo, "--output", png}), "libQt6Gui"));
    EXPECT_TRUE(QFile::exists(png));
}

TEST(Cli_helper, help_lists_the_helper_commands_and_a_missing_helper_is_said_not_guessed) {
    QTemporaryDir home;
    const std::string help = Run_cli(home.path(), {"--help"}).Out;
    for (const char *line : {"  advise ", "  events ", "  export FILE.mid", "  gcode ", "  play FILE.mid",
                             "  render FILE.mid --output roll.png"})
        EXPECT_TRUE(Has(help, line)) << line << " not in\n" << help;
    EXPECT_LT(help.find("\n  play "), help.find("\n  probe ")); // one list in name order
    EXPECT_LT(help.find("\n  probe "), help.find("\n  render "));
    // Each command tamvik-cli leaves to its helper is one the helper runs: its own usage line.
    for (const char *command : {"export", "play", "render"}) {
        const tamvik::test::Cli_result run = Run_cli(home.path(), {command});
        EXPECT_EQ(run.Exit, 2) << command;
        EXPECT_TRUE(Has(run.Err, std::string("usage: tamvik-cli ") + command + " FILE.mid")) << run.Err;
    }

    // tamvik-cli alone in a folder: the drawing commands fail with the reason, the others run.
    const QString lone = home.path() + "/bin/tamvik-cli";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/bin"));
    ASSERT_TRUE(QFile::copy(TAMVIK_CLI_PATH, lone));
    const QString png = home.path() + "/roll.png";
    const tamvik::test::Cli_result render = Run_cli(home.path(), {"render", Demo, "--output", png}, {}, lone);
    EXPECT_EQ(render.Exit, 1);
    EXPECT_TRUE(Has(render.Err, "tamvik-cli: the helper tamvik-cli-media")) << render.Err;
    EXPECT_TRUE(Has(render.Err, (home.path() + "/libexec/tamvik").toStdString())) << render.Err;
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_EQ(Run_cli(home.path(), {"gcode", Demo}, {}, lone).Exit, 0);
}
