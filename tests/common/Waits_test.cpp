/*
 * Drives coroutine procedures over a fake clock, so a sleep takes no real time and its end can be
 * pinned to the millisecond. The tests spawn procedures on a Wait_loop, move the clock, then read
 * what the procedures left in the rig's log or in captured locals. Spawn runs a procedure up to
 * its first real wait; after that it goes on only from the clock's loop. A coroutine lambda keeps
 * its captures in the lambda object, not in the frame, so each one is a named local that outlives
 * its waits.
 */
#include "common/Waits.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Run_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tamvik;

namespace {

struct Waits_rig {
    Fake_clock Clock;
    // Built from Clock, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    Wait_loop W{Clock};
    std::vector<std::string> Log;
};

Task<int> Answer_after(Waits_rig &rig, int ms, int value) {
    co_await rig.W.Sleep(ms);
    rig.Log.push_back("slept " + std::to_string(ms));
    co_return value;
}

// The second sleep starts only when the first has ended, so the answers come at 30 and 50 ms, not
// at 20 and 30.
Task<void> Two_answers(Waits_rig &rig, int &sum) {
    sum = co_await Answer_after(rig, 30, 1);
    sum += co_await Answer_after(rig, 20, 2);
}

} // namespace

TEST(Waits, a_sleep_returns_to_the_loop_and_the_clock_resumes_it_at_its_time) {
    Waits_rig rig;
    int sum = 0;
    bool done = false;
    rig.W.Spawn(Two_answers(rig, sum), [&] { done = true; });
    EXPECT_TRUE(rig.Log.empty()); // Spawn returned at the first wait
    rig.Clock.Advance(29);
    EXPECT_TRUE(rig.Log.empty());
    rig.Clock.Advance(1);
    EXPECT_EQ(rig.Log, std::vector<std::string>{"slept 30"});
    rig.Clock.Advance(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(rig.W.Running(), 0);
}

TEST(Waits, a_sleep_across_the_wrap_of_the_32_bit_tick_lasts_its_time) {
    Waits_rig rig;
    // Five ticks before the largest value: 2147483642 + 1000 wraps to -2147482654, so a plain
    // signed comparison with the wake time would take it as already past.
    rig.Clock.Now = INT32_MAX - 5;
    int32_t woke_at = 0;
    auto sleeper = [&]() -> Task<void> {
        co_await rig.W.Sleep(1000);
        woke_at = rig.Clock.Now;
    };
    rig.W.Spawn(sleeper());
    rig.Clock.Advance(999);
    EXPECT_EQ(woke_at, 0);
    rig.Clock.Advance(1);
    // The sum is made in unsigned arithmetic because overflow of a signed integer is undefined.
    EXPECT_EQ(woke_at, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX - 5) + 1000u));
}

TEST(Waits, until_is_resumed_by_the_notify_after_which_its_condition_holds_or_by_its_timeout) {
    struct Case {
        int Set_at_ms; // when a handler sets the flag and notifies; -1 never
        int Timeout_ms;
        bool Put;
        int64_t Resumed_at_ms;
    };
    // In the fourth case the flag comes at 150 ms, after the timeout at 100 has already resumed
    // the waiter with false. In the last, a timeout of -1 sets no limit.
    for (const Case c : {Case{0, 100, true, 0}, Case{40, 100, true, 40}, Case{-1, 100, false, 100},
                         Case{150, 100, false, 100}, Case{500, -1, true, 500}}) {
        Waits_rig rig;
        // Starts as the opposite of the expected answer, so a waiter that is never resumed fails
        // the check.
        bool flag = false, result = !c.Put;
        int64_t resumed_at = -1;
        auto waiter = [&]() -> Task<void> {
            result = co_await rig.W.Until([&] { return flag; }, c.Timeout_ms);
            resumed_at = rig.Clock.Elapsed;
        };
        if (c.Set_at_ms > 0)
            rig.Clock.Start_timer(c.Set_at_ms, [&] {
                flag = true;
                rig.W.Notify();
            });
        // Set before the spawn and without a notify: Until has to look at its condition first, or
        // this case would run into its timeout.
        if (c.Set_at_ms == 0)
            flag = true;
        rig.W.Spawn(waiter());
        rig.Clock.Advance(1000);
        EXPECT_EQ(result, c.Put) << c.Set_at_ms;
        EXPECT_EQ(resumed_at, c.Resumed_at_ms) << c.Set_at_ms;
    }
}

TEST(Waits, a_change_without_notify_resumes_nobody_and_one_notify_resumes_every_waiter_in_order) {
    Waits_rig rig;
    bool flag = false;
    // The name is taken by value: a reference would outlive the temporary string, which dies at
    // the end of the Spawn statement while the frame still waits.
    auto waiter = [&](std::string name) -> Task<void> {
        co_await rig.W.Until([&] { return flag; });
        rig.Log.push_back(name);
    };
    rig.W.Spawn(waiter("first"));
    rig.W.Spawn(waiter("second"));
    flag = true;
    rig.Clock.Advance(10);
    EXPECT_TRUE(rig.Log.empty());
    // Two notifies before the loop turns, yet the log expects each name once: a waiter already due
    // is not resumed a second time.
    rig.W.Notify();
    rig.W.Notify();
    EXPECT_TRUE(rig.Log.empty()); // resumed from the loop, never inside the notifying handler
    rig.Clock.Run_pending();
    EXPECT_EQ(rig.Log, (std::vector<std::string>{"first", "second"}));
}

TEST(Waits, cancel_all_destroys_the_waiting_procedures_and_their_timers_never_fire) {
    Waits_rig rig;
    auto owned = std::make_shared<int>(7);
    // The parameter lives in the coroutine's frame, so the use count tells whether the frame still
    // exists: 2 while it waits, 1 once it is destroyed.
    auto waiter = [&](std::shared_ptr<int> keep) -> Task<void> {
        co_await Answer_after(rig, 50, *keep);
        rig.Log.push_back("resumed");
    };
    rig.W.Spawn(waiter(owned));
    EXPECT_EQ(owned.use_count(), 2);
    rig.W.Cancel_all();
    EXPECT_EQ(owned.use_count(), 1); // the frames are gone with what they held
    // Passes the 50 ms of the cancelled sleep; a timer left behind would resume a destroyed frame
    // here.
    rig.Clock.Advance(100);
    EXPECT_TRUE(rig.Log.empty());
    EXPECT_EQ(rig.W.Running(), 0);
}

TEST(Waits, an_exception_in_an_awaited_procedure_reaches_its_awaiter) {
    Waits_rig rig;
    std::string caught;
    auto failing = [&]() -> Task<int> {
        co_await rig.W.Sleep(5);
        throw std::runtime_error("disk full");
    };
    // The throw comes 5 ms after this procedure was suspended, so the exception has to travel
    // through the awaited task and be rethrown at the co_await, inside the try.
    auto caller = [&]() -> Task<void> {
        try {
            co_await failing();
        } catch (const std::runtime_error &e) {
            caught = e.what();
        }
    };
    rig.W.Spawn(caller());
    rig.Clock.Advance(5);
    EXPECT_EQ(caught, "disk full");
}

// A spawned procedure that throws, at its start or after a wait, ends like one that returns:
// the state its frames held is given back, its `done` runs, the loop counts it no more, and
// the failure is told.
TEST(Waits, a_spawned_procedure_that_throws_ends_like_any_other_and_says_what_failed) {
    // With 0 the throw happens while Spawn is still running the procedure, with 5 it happens in a
    // resumption from the clock.
    for (const int wait_ms : {0, 5}) {
        SCOPED_TRACE(wait_ms);
        Waits_rig rig;
        std::vector<std::string> told;
        rig.W.On_failure = [&](const std::string &what) { told.push_back(what); };
        bool busy = false, done = false;
        auto failing = [&](int ms) -> Task<void> {
            // Clears the flag only when the frame's locals are destroyed, so a false `busy` shows
            // that the unwinding took place.
            struct Held {
                bool &Flag;
                ~Held() { Flag = false; }
            } held{busy};
            busy = true;
            if (ms > 0)
                co_await rig.W.Sleep(ms);
            throw std::runtime_error("disk full");
        };
        rig.W.Spawn(failing(wait_ms), [&] { done = true; });
        rig.Clock.Advance(10);
        EXPECT_TRUE(done);
        EXPECT_FALSE(busy);
        EXPECT_EQ(rig.W.Running(), 0);
        EXPECT_EQ(told, std::vector<std::string>{"disk full"});
    }
}

TEST(Waits, thousands_of_waits_that_end_at_once_do_not_grow_the_stack) {
    Waits_rig rig;
    long count = 0;
    auto immediate = [&]() -> Task<int> { co_return 1; };
    auto many = [&]() -> Task<void> {
        for (int i = 0; i < 200000; ++i) {
            count += co_await immediate();
            co_await rig.W.Until([] { return true; });
        }
    };
    rig.W.Spawn(many());
    // Checked without moving the clock: all 200000 rounds have to finish inside Spawn, with no
    // native stack frame left behind by any of them.
    EXPECT_EQ(count, 200000);
}

TEST(Waits, thousands_of_tasks_resumed_by_the_clock_one_after_another_do_not_grow_the_stack) {
    Waits_rig rig;
    long count = 0;
    auto one_tick = [&]() -> Task<int> {
        // Even a sleep of 0 ends through the clock, so here each task finishes in a resumption and
        // hands control back to its awaiter from there.
        co_await rig.W.Sleep(0);
        co_return 1;
    };
    auto many = [&]() -> Task<void> {
        for (int i = 0; i < 100000; ++i)
            count += co_await one_tick();
    };
    EXPECT_TRUE(Run_task(rig.Clock, rig.W, many()));
    EXPECT_EQ(count, 100000);
}

TEST(Waits, a_yes_no_question_waits_on_the_loop_for_the_answer_given_later) {
    // Answers a little later from the loop, as the window's box does.
    struct Later_dialogs : Fake_dialogs {
        Fake_clock &Clock;
        explicit Later_dialogs(Fake_clock &clock) : Clock(clock) {}
        void Yes_no(const std::string &text, std::function<void(bool)> answer) override {
            Boxes.push_back(text);
            // The answer function is copied into the timer, since the parameter is gone when this
            // handler returns.
            Clock.Start_timer(300, [answer] { answer(true); });
        }
    };
    Waits_rig rig;
    Later_dialogs dialogs(rig.Clock);
    // Empty until answered, which keeps "no answer yet" apart from "no".
    std::optional<bool> yes;
    auto asker = [&]() -> Task<void> {
        yes = co_await Ask_yes_no(rig.W, dialogs, "Cutting folds backwardly ?");
    };
    rig.W.Spawn(asker());
    rig.Clock.Advance(299);
    EXPECT_FALSE(yes.has_value()); // the handler that asked has long returned
    rig.Clock.Advance(1);
    EXPECT_EQ(yes, true);
    EXPECT_EQ(dialogs.Boxes, std::vector<std::string>{"Cutting folds backwardly ?"});
}
