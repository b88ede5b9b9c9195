/*
 * Pins the rules that decide what the program may do at a given moment. State_of reduces a set of
 * activity flags to one state, Allows says whether a command may run in that state, and Refusal
 * words the reason when it may not. The tests call these functions directly on plain values,
 * without a window or a clock, so their order does not matter.
 */
#include "app/Program_state.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tamvik;

namespace {

// The loops below cover a new state only once it is also listed here.
const std::vector<Program_state> All_states{
    Program_state::Idle,      Program_state::Connecting, Program_state::Opening,
    Program_state::Streaming, Program_state::Paused,     Program_state::Stopping,
    Program_state::Folding,   Program_state::Playing,    Program_state::Uploading};

} // namespace

TEST(Program_state, the_activity_makes_one_state_an_upload_and_a_job_outranking_the_rest) {
    struct Case {
        Program_activity Activity;
        Program_state State;
    };
    // Rows with several flags set pin the ranking: a job with both a stop and a pause requested is
    // Stopping, and a job with Playing set is Streaming.
    const Case cases[] = {
        {{}, Program_state::Idle},
        {{.Connecting = true}, Program_state::Connecting},
        {{.Playing = true, .Connecting = true}, Program_state::Playing},
        {{.Job_running = true, .Playing = true}, Program_state::Streaming},
        {{.Job_running = true, .Pause_requested = true}, Program_state::Paused},
        {{.Job_running = true, .Stop_requested = true, .Pause_requested = true},
         Program_state::Stopping},
        {{.Folding = true}, Program_state::Folding},
        {{.Opening = true, .Job_running = true}, Program_state::Opening},
        {{.Uploading = true, .Job_running = true}, Program_state::Uploading},
    };
    for (const Case &c : cases)
        EXPECT_EQ(State_of(c.Activity), c.State) << static_cast<int>(c.State);
}

TEST(Program_state,
     while_the_machine_works_nothing_changes_the_roll_or_moves_the_machine_between_its_lines) {
    // Pause, Stop, View and Quit are absent because their own tests follow.
    for (Program_state state :
         {Program_state::Streaming, Program_state::Paused, Program_state::Stopping,
          Program_state::Folding, Program_state::Uploading, Program_state::Opening})
        for (Command command :
             {Command::Open, Command::Punch, Command::Settings, Command::Note_choices,
              Command::Marks, Command::Console, Command::Machine_keys, Command::Port,
              Command::Upload, Command::Simulate, Command::Live_folds, Command::Play})
            EXPECT_FALSE(Allows(state, command)) << Refusal(state, command);
}

TEST(Program_state, pause_and_stop_only_while_there_is_something_to_pause_or_stop) {
    for (Program_state state : All_states) {
        // Paused counts as a job for both commands, whereas Stopping accepts neither, so a second
        // Stop is refused.
        const bool job = state == Program_state::Streaming || state == Program_state::Paused;
        EXPECT_EQ(Allows(state, Command::Pause), job) << static_cast<int>(state);
        EXPECT_EQ(Allows(state, Command::Stop),
                  job || state == Program_state::Folding || state == Program_state::Playing)
            << static_cast<int>(state);
    }
}

TEST(Program_state, the_view_and_quit_are_never_refused_and_idle_refuses_only_pause_and_stop) {
    for (Program_state state : All_states) {
        EXPECT_TRUE(Allows(state, Command::View));
        EXPECT_TRUE(Allows(state, Command::Quit));
    }
    // Walks the enum by value, which relies on consecutive commands from 0 with Quit last.
    for (int c = 0; c <= static_cast<int>(Command::Quit); ++c) {
        const auto command = static_cast<Command>(c);
        EXPECT_EQ(Allows(Program_state::Idle, command),
                  command != Command::Pause && command != Command::Stop);
    }
}

TEST(Program_state, a_refusal_names_the_command_and_what_runs) {
    EXPECT_EQ(Refusal(Program_state::Streaming, Command::Settings),
              "Settings: not while the roll is being punched");
}
