// tamvik-cli probe and command over fake-grbl, and the port options they share.
#include "Cli_run.h"
#include "cli/Command_line.h"
#include "cli/machine/Port_arguments.h"
#include "tests/support/Fake_board.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamvik::test {
namespace {

TEST(Cli_machine, probe_and_command_over_fake_grbl) {
    Fake_board board(FAKE_GRBL_PATH, {});
    ASSERT_FALSE(board.Path.empty());
    QTemporaryDir home;
    const QString device = QString::fromStdString(board.Path);
    auto run = Run_cli(home.path(), {"probe", "--device", device});
    EXPECT_EQ(run.Out, "Grbl 1.1h ['$' for help]\n");
    EXPECT_EQ(run.Exit, 0);
    run = Run_cli(home.path(), {"command", "--device", device, "$$", "G0 X10"});
    EXPECT_TRUE(run.Out.starts_with("$$\n$0=10 (Step pulse time)\n")) << run.Out;
    EXPECT_TRUE(run.Out.ends_with("ok \nG0 X10\nok\n")) << run.Out;
    EXPECT_EQ(run.Exit, 0);
}

// A line Grbl rejects fails the run and ends it: the lines after it are not sent. Nothing
// after the command name reaches the machine unless it is a line: --help prints the help,
// an unknown option is a usage error, and the port is not even opened.
TEST(Cli_machine, command_fails_on_a_rejected_line_and_sends_no_option) {
    QTemporaryDir home;
    const QString log = home.path() + "/fake-grbl.log";
    Fake_board board(FAKE_GRBL_PATH, {"--log", log});
    ASSERT_FALSE(board.Path.empty());
    const QString device = QString::fromStdString(board.Path);
    auto received = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    auto run = Run_cli(home.path(), {"command", "--device", device, "--help"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_TRUE(run.Out.starts_with("Usage: tamvik-cli command")) << run.Out;
    run = Run_cli(home.path(), {"command", "--device", device, "--verbose", "$$"});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("tamvik-cli command: unknown option --verbose\n")) << run.Err;
    EXPECT_FALSE(received().contains("> ")) << received().toStdString();

    run = Run_cli(home.path(), {"command", "--device", device, "G38.2 Z-10", "$I"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Out.find("error:20") != std::string::npos) << run.Out;
    EXPECT_TRUE(run.Err.find("tamvik-cli command: Grbl rejected G38.2 Z-10 (error:20)") !=
                std::string::npos)
        << run.Err;
    EXPECT_TRUE(received().contains("> G38.2 Z-10\n")) << received().toStdString();
    EXPECT_FALSE(received().contains("> $I")) << received().toStdString();
}

// The errors name the port as it was given: the device path, or the port number.
TEST(Cli_machine, a_port_that_does_not_open_is_named_as_given) {
    QTemporaryDir home;
    for (const char *command : {"probe", "command"}) {
        SCOPED_TRACE(command);
        QStringList args{command, "--device", "/nonexistent/tty"};
        if (QString(command) == "command")
            args << "$$";
        auto run = Run_cli(home.path(), args);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with(std::string("tamvik-cli ") + command +
                                        ": cannot open /nonexistent/tty ("))
            << run.Err;
        // Port 3 is the starting value used in the option cases below; it must not show up in the
        // message when a device was given.
        EXPECT_EQ(run.Err.find("port 3"), std::string::npos) << run.Err;
    }
}

TEST(Port_arguments, takes_the_port_or_the_device_and_refuses_what_is_incomplete) {
    struct Case {
        std::vector<std::string> Args;
        std::string Port, Device, Error;
    };
    const Case cases[] = {
        {{"$$", "--port", "12", "G0"}, "12", "", ""},
        {{"--device", "/dev/pts/4"}, "/dev/pts/4", "/dev/pts/4", ""}, // the field's path
        {{"--device=/dev/pts/4", "G0"}, "/dev/pts/4", "/dev/pts/4", ""},
        {{"--device", "ttyUSB0"},
         "3",
         "ttyUSB0",
         "--device takes a device path such as /dev/ttyUSB0"},
        {{"G0"}, "3", "", ""},
        {{"--port", "2", "--device", "/dev/x"}, "3", "/dev/x", "give --port or --device, not both"},
        {{"--port", "33"}, "3", "", "the port number is a whole number from 0 to 32"},
        {{"--port", "1a"}, "3", "", "the port number is a whole number from 0 to 32"},
        {{"--port="}, "3", "", "the port number is a whole number from 0 to 32"},
        {{"--device="}, "3", "", "--device needs the path of a serial device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args.front());
        std::vector<std::string> args = c.Args;
        args.push_back("$I"); // a line to send: the command reads only with one
        cli::Command_line line;
        std::string error;
        ASSERT_TRUE(cli::Read_command_line(*cli::Command_named("command"), args, line, error))
            << error;
        Setting_value port = "3";
        std::string device;
        EXPECT_EQ(cli::Take_port_options(line, port, device), c.Error);
        EXPECT_EQ(port, c.Port);
        EXPECT_EQ(device, c.Device);
    }
    EXPECT_EQ(cli::Port_name("3", ""), "port 3");
    EXPECT_EQ(cli::Port_name("3", "/dev/pts/4"), "/dev/pts/4");
}

} // namespace
} // namespace tamvik::test
