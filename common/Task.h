// The program's procedures that wait (a reply, a timer, the end of a process) are C++20
// coroutines returning Task: a wait returns to the event loop, and the event resumes it.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace tamvik {

class Wait_loop;
template <typename T> class Task;

namespace detail {

// Where a finished task goes on. A task that finished while its awaiter was still starting
// it hands back to that start (no resumption, no stack growth however many tasks end at
// once); one that had waited resumes its awaiter from here.
struct Resume_awaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> done) const noexcept {
        auto &promise = done.promise();
        if (!promise.Starting)
            promise.Continuation.resume(); // may destroy this frame: nothing touches it after
    }
    void await_resume() const noexcept {}
};

struct Promise_base {
    std::coroutine_handle<> Continuation = std::noop_coroutine();
    bool Starting = false; // inside the awaiter's await_suspend, which runs the task's start
    std::exception_ptr Failure;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    Resume_awaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { Failure = std::current_exception(); }
    void Rethrow() const {
        if (Failure)
            std::rethrow_exception(Failure);
    }
};

template <typename T> struct Promise : Promise_base {
    std::optional<T> Value;
    Task<T> get_return_object() noexcept;
    template <typename U> void return_value(U &&value) { Value.emplace(std::forward<U>(value)); }
    T Result() {
        Rethrow();
        return std::move(*Value);
    }
};

template <> struct Promise<void> : Promise_base {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void Result() const { Rethrow(); }
};

} // namespace detail

// A procedure that may wait. It starts when awaited (`co_await Task`) or handed to
// Wait_loop::Spawn, runs until its first wait, and resumes its awaiter when it returns.
template <typename T = void> class [[nodiscard]] Task {
  public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle handle) noexcept : Handle_(handle) {}
    Task(Task &&other) noexcept : Handle_(std::exchange(other.Handle_, nullptr)) {}
    Task &operator=(Task &&other) noexcept {
        if (this != &other) {
            if (Handle_)
                Handle_.destroy();
            Handle_ = std::exchange(other.Handle_, nullptr);
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() {
        if (Handle_)
            Handle_.destroy();
    }

    bool await_ready() const noexcept { return !Handle_ || Handle_.done(); }
    // Runs the task up to its first wait; the awaiter goes on at once when it has already
    // returned, else it waits to be resumed when the task returns.
    bool await_suspend(std::coroutine_handle<> awaiting) {
        auto &promise = Handle_.promise();
        promise.Continuation = awaiting;
        promise.Starting = true;
        Handle_.resume();
        promise.Starting = false;
        return !Handle_.done();
    }
    T await_resume() { return Handle_.promise().Result(); }

    // True once the procedure has returned.
    bool Done() const noexcept { return !Handle_ || Handle_.done(); }

  private:
    friend class Wait_loop;
    // Runs the procedure up to its first wait; Wait_loop::Spawn starts the procedures nobody
    // awaits.
    void Start() { Handle_.resume(); }

    Handle Handle_;
};

namespace detail {

template <typename T> Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

} // namespace detail

} // namespace tamvik
