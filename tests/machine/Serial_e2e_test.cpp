// The link with the real QSerialPort code against fake-grbl on a pseudo-terminal.
#include "machine/Console.h"
#include "machine/Grbl_comments.h"
#include "machine/Serial_link.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Qt_clock.h"
#include "platform/qt/Qt_device_notifier.h"
#include "platform/qt/Qt_serial_port.h"
#include "platform/qt/Serial_device_rule.h"
#include "tests/support/Fake_board.h"
#include "tests/support/Qt_run_task.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// fake-grbl running with the given options; its terminal is port 7.
struct Fake_board : test::Fake_board {
    explicit Fake_board(const QStringList &options) : test::Fake_board(FAKE_GRBL_PATH, options) {
        // The base class has started the board and filled Path by the time this body runs. From
        // here port number 7 means the pseudo-terminal, so a Fake_board has to exist before a
        // Qt_link_rig opens its port.
        Set_serial_device_override(7, Path);
    }
};

// The order of the members matters: Loop is built on Clock, and Link and Console_grbl are built
// from the members above them, so those must come first and outlive them.
struct Qt_link_rig {
    Qt_clock Clock;
    Wait_loop Loop{Clock};
    Qt_serial_port Port;
    Fake_messages Messages;
    Fake_pointer Pointer;
    Reglages Record;
    Link_state State;
    Serial_link Link{State, Record, {Port, Clock, Loop, Messages, Pointer}};
    Console Console_grbl{Link, Record, Clock, Loop, Messages};
    Qt_link_rig() {
        // The number Fake_board maps to its terminal.
        Record.AdressePort = "7";
        Remplit_commentaires(State.Liste_commentaires_grbl);
    }
    // The body of a destructor runs before the members go, so tasks still waiting in the loop are
    // cancelled while the link and the port they use exist.
    ~Qt_link_rig() { Loop.Cancel_all(); }
    template <typename T> auto Run(Task<T> task) {
        return test::Qt_run_task(Loop, std::move(task));
    }
    std::optional<Detection_result> Open() {
        // The result is an optional within an optional. An empty run and a detection that found
        // nothing both come out as nullopt, so a test that expects a given result fails in either
        // case.
        const auto found = Run(Link.Open_and_detect());
        return found ? *found : std::nullopt;
    }
};

const std::string Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

} // namespace

TEST(Serial_e2e, detects_grbl_from_its_banner_then_lists_and_jogs) {
    Fake_board board({});
    ASSERT_FALSE(board.Path.empty());
    Qt_link_rig rig;
    ASSERT_EQ(rig.Open(), Detection_result::Banner);
    EXPECT_EQ(rig.Messages.Text, "Grbl 1.1h ['$' for help]\r\n");
    EXPECT_EQ(rig.State.Link_indicator, Bright_green);

    rig.Messages.Text.clear();
    rig.State.Console_text = "$$";
    EXPECT_EQ(rig.Run(rig.Console_grbl.Console_input()), Send_result::Acknowledged);
    // Only the two ends of the listing are compared: the echo with the first setting, then the
    // last setting with the final ok.
    EXPECT_TRUE(rig.Messages.Text.starts_with("$$\r\n$0=10 (Step pulse time)\r\n"));
    EXPECT_TRUE(rig.Messages.Text.ends_with("$132=200.000 (Z-axis max. travel)\r\nok \r\n"));

    rig.Messages.Text.clear();
    rig.Run(rig.Console_grbl.Key_commands(Up_key));
    EXPECT_EQ(rig.Messages.Text, "$J=G91X50F955 < ok\r\n");
}

TEST(Serial_e2e, a_board_without_banner_is_found_by_the_lone_cr) {
    Fake_board board({"--no-banner"});
    Qt_link_rig rig;
    EXPECT_EQ(rig.Open(), Detection_result::Acknowledgement);
    // Nothing stands before the "<" because the line sent was empty, a lone CR.
    EXPECT_EQ(rig.Messages.Text, " < ok\r\n");
}

TEST(Serial_e2e, a_grbl_fallen_silent_is_given_up) {
    // With 0 the board still gives its banner, so the detection succeeds, but the first command
    // after it gets no answer.
    Fake_board board({"--silent-after", "0"});
    Qt_link_rig rig;
    // The message below gives this limit in seconds: 1000 ms reads as "1 s".
    rig.State.Silence_max_ms = 1000;
    ASSERT_EQ(rig.Open(), Detection_result::Banner);
    rig.Messages.Text.clear();
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("G0 X10")), Send_result::Timeout_exceeded);
    EXPECT_EQ(rig.Messages.Text,
              "G0 X10\r\nGrbl stopped answering: nothing came from it for 1 s while its "
              "status was asked\r\n");
    // Silence leaves the port open, unlike a pulled plug, which closes it.
    EXPECT_TRUE(rig.Port.Is_open());
}

TEST(Serial_e2e, a_plug_pulled_in_the_middle_of_a_wait_ends_it_with_the_link_down) {
    Fake_board board({"--unplug-after", "1"});
    Qt_link_rig rig;
    ASSERT_EQ(rig.Open(), Detection_result::Banner);
    rig.Messages.Text.clear();
    // The command was sent before the plug went, so the result is Link_cut. The next command finds
    // the port already closed and gets Port_closed.
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("$HX")), Send_result::Link_cut);
    EXPECT_EQ(rig.Messages.Text, "$HX\r\nConnection to the machine lost\r\n");
    EXPECT_FALSE(rig.Port.Is_open());
    EXPECT_FALSE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
    EXPECT_EQ(rig.Run(rig.Link.Envoi_commande("G0 X0")), Send_result::Port_closed);
}

TEST(Serial_e2e, the_device_notifier_sees_a_board_come_and_go) {
    QTemporaryDir dev;
    // A temporary folder stands in for /dev, watched for the two name prefixes every 50 ms.
    Qt_device_notifier notifier(dev.path().toStdString(), {"ttyACM", "ttyUSB"}, 50);
    std::vector<std::string> seen;
    notifier.On_arrival = [&](const Device_event &e) { seen.push_back("+" + e.Name); };
    notifier.On_removal = [&](const Device_event &e) { seen.push_back("-" + e.Name); };
    const auto run = [] { // 300 ms of events: six of the notifier's looks
        QEventLoop events;
        QTimer::singleShot(300, &events, &QEventLoop::quit);
        events.exec();
    };
    const std::filesystem::path board = dev.path().toStdString() + "/ttyACM12";
    // The temporary stream creates the file and closes it at the end of the statement. An ordinary
    // file is enough here, since its name is what makes it count as a board.
    std::ofstream(board).put('x');
    std::ofstream(dev.path().toStdString() + "/sda1").put('x'); // not a serial device
    // The events must run between the creation and the removal: a file that came and went between
    // two looks would leave no trace in seen.
    run();
    std::filesystem::remove(board);
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{"+ttyACM12", "-ttyACM12"}));
}

int main(int argc, char **argv) {
    // Qt's event loops and timers need an application object, so it is made before the tests and
    // lives until the last of them has run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
