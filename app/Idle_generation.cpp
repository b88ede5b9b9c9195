/*
 * Gathers the generations that edits ask for into one: Ask keeps the strongest mode and restarts a
 * single timer, Due runs it once allowed, and Merge hands it over to a generation requested
 * directly.
 */
#include "app/Idle_generation.h"

#include <utility>

namespace tamvik {

namespace {

int Rank(Mode_generation mode) {
    switch (mode) {
    case Mode_generation::Complet:
        return 3;
    case Mode_generation::Keep_holes:
        return 2;
    case Mode_generation::Keep_order:
        return 1;
    case Mode_generation::Width_trial:
        return 0;
    }
    return 0;
}

} // namespace

Mode_generation Strongest(Mode_generation a, Mode_generation b) {
    return Rank(a) >= Rank(b) ? a : b;
}

Idle_generation::Idle_generation(Clock &clock, std::function<bool()> allowed,
                                 std::function<void(Mode_generation)> run)
    : Clock_(clock), Allowed_(std::move(allowed)), Run_(std::move(run)) {}

void Idle_generation::Ask(Mode_generation mode) {
    // Never weakens what is pending: Width_trial (rank 0) asked after Keep_order (rank 1) leaves
    // Keep_order.
    Pending_ = Pending_ ? Strongest(*Pending_, mode) : mode;
    Stop();
    Timer_ = Clock_.Start_timer(Delai_ms, [this] { Due(); });
}

Mode_generation Idle_generation::Merge(Mode_generation mode) {
    Stop();
    if (!Pending_)
        return mode;
    return Strongest(*std::exchange(Pending_, std::nullopt), mode);
}

void Idle_generation::Due() {
    // The timer has fired, so its id is forgotten before Stop could pass it to the clock.
    Timer_.reset();
    if (!Pending_)
        return;
    if (Allowed_ && !Allowed_()) {
        // Looked at again after each delay until the job is over.
        Timer_ = Clock_.Start_timer(Delai_ms, [this] { Due(); });
        return;
    }
    // Emptied before Run_ is called, so an Ask made during the run is kept for a later one.
    const Mode_generation mode = *std::exchange(Pending_, std::nullopt);
    if (Run_)
        Run_(mode);
}

void Idle_generation::Stop() {
    if (Timer_)
        Clock_.Stop_timer(*std::exchange(Timer_, std::nullopt));
}

} // namespace tamvik
