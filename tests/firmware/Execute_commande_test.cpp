// The child process wait on the fake clock: output shown as it arrives, the exit code, a
// hung child killed after the time-out with nothing ever sleeping, and a dropped wait.
#include "firmware/Execute_commande.h"
#include "platform/fake/Fake_child_process.h"
#include "tests/support/Run_task.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Runs Execute_commande on a scripted child and a fake clock, so times can be compared to the
// exact millisecond. A test first sets the child's output, run time and ending; Run_task then
// turns the clock and the loop until the task ends or its limit passes. The callback keeps each
// line with the elapsed time in Shown, which is compared along with the outcome. The destructor
// cancels the loop's waits while the members that a suspended task refers to still exist.
struct Execute_rig {
    Fake_clock Clock; // no clock can sleep: every wait is a timer of the loop
    Wait_loop Loop{Clock};
    Fake_child_process Child{Clock};
    std::vector<std::pair<int64_t, std::string>> Shown; // each line with its time
    ~Execute_rig() { Loop.Cancel_all(); }

    Task<Command_outcome> Execute(int timeout_ms = 10000) {
        return Execute_commande(
            Child, Loop, {"avrdude", {"-v"}, "/opt/up"}, timeout_ms,
            [this](std::string_view line) { Shown.emplace_back(Clock.Elapsed, line); });
    }
};

} // namespace

TEST(Execute_commande, lines_are_shown_as_their_output_arrives_and_the_exit_code_is_kept) {
    Execute_rig rig;
    // The first read stops inside a line, so "tw" is held until the read at 50 ms completes it.
    // The line of two blanks is not shown, and "three", which has no line end, comes out when the
    // child ends at 80 ms.
    rig.Child.Output = {{10, "one\ntw"}, {50, "o\r\n  \nthree"}};
    rig.Child.Runs_ms = 80;
    rig.Child.Ends_with = {false, 4};
    const auto issue = Run_task(rig.Clock, rig.Loop, rig.Execute());
    ASSERT_TRUE(issue);
    EXPECT_EQ(rig.Shown, (std::vector<std::pair<int64_t, std::string>>{
                             {10, "one"}, {50, "two"}, {80, "three"}}));
    EXPECT_EQ(rig.Clock.Elapsed, 80);
    EXPECT_EQ(issue->Ending.Code, 4);
    EXPECT_FALSE(issue->Succeeded());
    EXPECT_EQ(issue->Last_lines, (std::deque<std::string>{"one", "two", "three"}));
    EXPECT_EQ(rig.Child.Program, "avrdude");
    EXPECT_EQ(rig.Child.Folder, "/opt/up");
}

TEST(Execute_commande,
     a_hung_child_is_killed_after_the_time_out_and_its_end_awaited_a_bounded_time) {
    const struct {
        const char *Name;
        int Dies_after_kill_ms;
        int64_t Returns_at;
    } cases[] = {
        {"dies at once", 0, 1000},
        {"dies slowly", 300, 1300},
        {"ignores the kill", -1, 1000 + Kill_wait_ms},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Execute_rig rig;
        // The second line falls after the 1000 ms time-out. In the slow case the wait still goes
        // on until 1300 ms, yet that line must not be shown.
        rig.Child.Output = {{10, "avrdude: ser_open(): opened\n"}, {1100, "late\n"}};
        // A run time of -1 never ends by itself, so the kill has to end the wait.
        rig.Child.Runs_ms = -1;
        rig.Child.Dies_after_kill_ms = c.Dies_after_kill_ms;
        const auto issue = Run_task(rig.Clock, rig.Loop, rig.Execute(1000));
        ASSERT_TRUE(issue);
        EXPECT_TRUE(issue->Timeout_exceeded);
        EXPECT_FALSE(issue->Succeeded());
        EXPECT_EQ(rig.Child.Kills, 1);
        EXPECT_EQ(rig.Clock.Elapsed, c.Returns_at);
        EXPECT_EQ(rig.Shown, (std::vector<std::pair<int64_t, std::string>>{
                                 {10, "avrdude: ser_open(): opened"}}));
    }
}

TEST(Execute_commande, a_missing_program_is_told_without_waiting) {
    Execute_rig rig;
    rig.Child.Installed = false;
    const auto issue = Run_task(rig.Clock, rig.Loop, rig.Execute());
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->Launch, Start_result::Not_found);
    EXPECT_EQ(issue->Error_text, "No such program");
    EXPECT_EQ(rig.Clock.Elapsed, 0);
    EXPECT_FALSE(rig.Child.On_output || rig.Child.On_finished);
}

TEST(Execute_commande, a_wait_dropped_with_its_window_leaves_no_notification_behind) {
    Execute_rig rig;
    rig.Child.Output = {{10, "one\n"}, {200, "two\n"}};
    rig.Child.Runs_ms = 300;
    // The limit of 100 ms falls between the two outputs, so the empty result means a suspended
    // task.
    EXPECT_FALSE(Run_task(rig.Clock, rig.Loop, rig.Execute(), 100)); // still waiting
    rig.Loop.Cancel_all();
    EXPECT_FALSE(rig.Child.On_output || rig.Child.On_finished);
    rig.Clock.Advance(1000); // the child's later output and end reach nothing
    EXPECT_EQ(rig.Shown.size(), 1u);
}
