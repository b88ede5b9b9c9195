/*
 * Suspends coroutines and resumes them from the clock's timers. An awaiter lists its coroutine in
 * Waiters_ through Add_waiter; a deadline timer or Check later passes the waiter's id to Resume,
 * which unlists and continues it. Spawn wraps a procedure in Run_root and keeps it in Roots_ until
 * Reap removes it. The Ask functions tie a dialog's callback to all this through a shared answer
 * watched by an Until condition.
 */
#include "common/Waits.h"

#include "common/Translation.h"

#include <memory>
#include <utility>
#include <vector>

namespace tamvik {

void Wait_loop::Sleep_awaiter::await_suspend(std::coroutine_handle<> waiting) {
    // A negative time becomes 0 because Add_waiter reads a negative timeout as no deadline, and a
    // sleep has no condition that could end it instead.
    W.Add_waiter(waiting, nullptr, Ms < 0 ? 0 : Ms);
}

void Wait_loop::Until_awaiter::await_suspend(std::coroutine_handle<> waiting) {
    W.Add_waiter(waiting, this, Timeout_ms);
}

void Wait_loop::Add_waiter(std::coroutine_handle<> handle, Until_awaiter *awaiter, int timeout_ms) {
    Waiter &waiter = Waiters_.emplace_back(Waiter{Next_id_++, handle, awaiter});
    if (timeout_ms >= 0) {
        // The timer holds the id, not the waiter: if the waiter is gone by then, Resume finds no
        // match and does nothing.
        const uint64_t id = waiter.Id;
        waiter.Has_deadline = true;
        waiter.Deadline = Clock_.Start_timer(timeout_ms, [this, id] { Resume(id, false); });
    }
}

void Wait_loop::Resume(uint64_t id, bool met) {
    for (auto it = Waiters_.begin(); it != Waiters_.end(); ++it) {
        if (it->Id != id)
            continue;
        // Copied and erased before resuming, since the coroutine may reach another wait at once
        // and change Waiters_ under the iterator.
        const Waiter waiter = *it;
        Waiters_.erase(it);
        if (waiter.Has_deadline && met)
            Clock_.Stop_timer(waiter.Deadline);
        // The awaiter lives in the suspended frame and await_resume returns Put, so the result
        // must be written before the handle is resumed.
        if (waiter.Awaiter)
            waiter.Awaiter->Put = met;
        waiter.Handle.resume();
        return;
    }
}

void Wait_loop::Notify() {
    if (Check_posted_)
        return;
    Check_posted_ = true;
    Check_timer_ = Clock_.Start_timer(0, [this] {
        // Cleared first, so a Notify made by a coroutine that Check resumes posts a new check.
        Check_posted_ = false;
        Check();
    });
}

// Resumes every waiter whose condition holds, in the order they began to wait, and looks
// again while resuming one made another's condition true.
void Wait_loop::Check() {
    for (bool resumed = true; resumed;) {
        resumed = false;
        // Ids are gathered before any Resume, which erases from the list being walked.
        std::vector<uint64_t> ready;
        for (const Waiter &waiter : Waiters_)
            if (waiter.Awaiter && waiter.Awaiter->Condition())
                ready.push_back(waiter.Id);
        for (uint64_t id : ready) {
            Resume(id, true);
            resumed = true;
        }
    }
}

Task<void> Wait_loop::Run_root(Task<void> task, std::function<void()> done, Root *root) {
    // A procedure that throws ends like any other: its frames gave their state back as the
    // failure went up, its `done` runs and the user is told.
    std::string failure;
    try {
        co_await task;
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = Tr("an unknown failure");
    }
    // Set before `done` runs, so Running() no longer counts this procedure there.
    root->Finished = true;
    if (!failure.empty() && On_failure)
        On_failure(failure);
    if (done)
        done();
    // The root owns the frame that is still running here, so its removal is left to a timer. One
    // pending Reap serves each root that finishes before it fires.
    if (!Reap_posted_) {
        Reap_posted_ = true;
        Reap_timer_ = Clock_.Start_timer(0, [this] {
            Reap_posted_ = false;
            Reap();
        });
    }
}

void Wait_loop::Spawn(Task<void> task, std::function<void()> done) {
    // The root is listed first with an empty task because Run_root needs its address, which
    // std::list keeps fixed as other roots come and go.
    Root &root = Roots_.emplace_back(Root{Task<void>(nullptr)});
    root.Procedure = Run_root(std::move(task), std::move(done), &root);
    root.Procedure.Start();
}

int Wait_loop::Running() const {
    int count = 0;
    for (const Root &root : Roots_)
        count += root.Finished ? 0 : 1;
    return count;
}

void Wait_loop::Reap() {
    Roots_.remove_if([](const Root &root) { return root.Finished && root.Procedure.Done(); });
}

void Wait_loop::Cancel_all() {
    // Timers are stopped first because their callbacks hold `this`; the handles go before the
    // frames they point to.
    for (const Waiter &waiter : Waiters_)
        if (waiter.Has_deadline)
            Clock_.Stop_timer(waiter.Deadline);
    Waiters_.clear();
    if (Check_posted_)
        Clock_.Stop_timer(Check_timer_);
    if (Reap_posted_)
        Clock_.Stop_timer(Reap_timer_);
    Check_posted_ = Reap_posted_ = false;
    Roots_.clear(); // destroys each suspended procedure with the ones it awaits
}

namespace {

// An answer a box gives from the event loop, shared with the box, which may answer after
// the procedure that asked was dropped.
template <typename T> struct Box_answer {
    bool Given = false;
    T Value{};
};

template <typename T>
std::function<void(T)> Answering(const std::shared_ptr<Box_answer<T>> &answer, Wait_loop &loop) {
    return [answer, &loop](T value) {
        answer->Given = true;
        answer->Value = std::move(value);
        loop.Notify();
    };
}

template <typename T> Task<T> Answer_of(Wait_loop &loop, std::shared_ptr<Box_answer<T>> answer) {
    const std::function<bool()> given = [answer] { return answer->Given; };
    // When the box has already answered, Given is true and this goes on without suspending.
    co_await loop.Until(given);
    T value =
        std::move(answer->Value); // a plain value: GCC 12 frees what a co_return expression reaches
    co_return value;
}

} // namespace

// Not a coroutine itself: the box is opened by the call, not by the first await, and `text` is not
// kept in the waiting frame.
Task<bool> Ask_yes_no(Wait_loop &loop, Dialogs &dialogs, const std::string &text) {
    auto answer = std::make_shared<Box_answer<bool>>();
    dialogs.Yes_no(text, Answering(answer, loop));
    return Answer_of(loop, std::move(answer));
}

Task<std::string> Ask_text(Wait_loop &loop, Dialogs &dialogs, const std::string &prompt,
                           const std::string &title, const std::string &default_answer) {
    auto answer = std::make_shared<Box_answer<std::string>>();
    dialogs.Input_box(prompt, title, default_answer, Answering(answer, loop));
    return Answer_of(loop, std::move(answer));
}

Task<Open_choice> Ask_files(Wait_loop &loop, Dialogs &dialogs,
                            const std::vector<File_filter> &filters, const std::string &folder) {
    auto answer = std::make_shared<Box_answer<Open_choice>>();
    dialogs.Open_files(filters, folder, Answering(answer, loop));
    return Answer_of(loop, std::move(answer));
}

} // namespace tamvik
