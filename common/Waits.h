// The program's waits: a coroutine that waits for time or for a condition returns to the
// event loop and is resumed from it by the clock's timers or by a Notify of what it awaits.
#pragma once

#include "common/Task.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace tamvik {

class Wait_loop {
  public:
    explicit Wait_loop(Clock &clock) : Clock_(clock) {}
    ~Wait_loop() { Cancel_all(); }
    Wait_loop(const Wait_loop &) = delete;
    Wait_loop &operator=(const Wait_loop &) = delete;

    // `co_await waits.Sleep(ms)`: resumed by a timer `ms` from now; returns to the loop
    // even for 0 ms, so what is pending runs first.
    struct Sleep_awaiter {
        Wait_loop &W;
        int Ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const noexcept {}
    };
    Sleep_awaiter Sleep(int ms) { return {*this, ms}; }

    // `co_await waits.Until(condition, timeout_ms)`: true at once when the condition holds,
    // else resumed by the first Notify after which it holds (true) or when timeout_ms has
    // passed (false; a negative timeout never passes).
    struct Until_awaiter {
        Wait_loop &W;
        std::function<bool()> Condition;
        int Timeout_ms;
        bool Put = false;
        bool await_ready() {
            Put = Condition();
            return Put;
        }
        void await_suspend(std::coroutine_handle<> waiting);
        bool await_resume() const noexcept { return Put; }
    };
    Until_awaiter Until(std::function<bool()> condition, int timeout_ms = -1) {
        return {*this, std::move(condition), timeout_ms};
    }

    // Something a waiter may be waiting for changed (a reply came, a button was pressed):
    // the conditions are checked again from the event loop, once however many calls came.
    void Notify();

    // Starts a procedure nobody awaits (a click's job, the start-up port search); it runs
    // up to its first wait now, and `done` runs after it returns.
    void Spawn(Task<void> task, std::function<void()> done = {});
    // Procedures started by Spawn that have not returned yet.
    int Running() const;
    // Told what failed when a spawned procedure ends by an exception (it ends all the same).
    std::function<void(const std::string &what)> On_failure;

    // Destroys every procedure still waiting, without resuming it; the owner calls it
    // before the objects those procedures use go away.
    void Cancel_all();

    Clock &Clock_ref() { return Clock_; }

  private:
    struct Waiter {
        uint64_t Id;
        std::coroutine_handle<> Handle;
        Until_awaiter *Awaiter; // none for a sleep, which only its deadline ends
        Clock::Timer_id Deadline = 0;
        bool Has_deadline = false;
    };
    struct Root {
        Task<void> Procedure;
        bool Finished = false;
    };
    Task<void> Run_root(Task<void> task, std::function<void()> done, Root *root);
    void Add_waiter(std::coroutine_handle<> handle, Until_awaiter *awaiter, int timeout_ms);
    void Check();
    void Resume(uint64_t id, bool met);
    void Reap();

    Clock &Clock_;
    std::list<Waiter> Waiters_;
    std::list<Root> Roots_;
    uint64_t Next_id_ = 1;
    bool Check_posted_ = false;
    Clock::Timer_id Check_timer_ = 0;
    bool Reap_posted_ = false;
    Clock::Timer_id Reap_timer_ = 0;
};

// Asks the Yes/No question and waits for the user's answer on the loop; true for Yes.
// The fold question at the end of a job, the upload's confirmation.
Task<bool> Ask_yes_no(Wait_loop &loop, Dialogs &dialogs, const std::string &text);
// The input box's answer, awaited the same way; empty when cancelled.
Task<std::string> Ask_text(Wait_loop &loop, Dialogs &dialogs, const std::string &prompt,
                           const std::string &title, const std::string &default_answer);
// The open dialog's choice, awaited the same way; no paths when cancelled.
Task<Open_choice> Ask_files(Wait_loop &loop, Dialogs &dialogs,
                            const std::vector<File_filter> &filters, const std::string &folder);

} // namespace tamvik
