#include "machine/Machine_tracking.h"

#include "machine/Job_lines.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {
// Shorter moves are taken as moves of no length, which Grbl drops: counting a line as a
// block it is not would place the finished point too far.
constexpr double Zero_length_mm = 0.05;
constexpr char Axes[3] = {'X', 'Y', 'Z'};
} // namespace

void Machine_tracking::Begin_job(const Reply_counts &count) {
    *this = Machine_tracking{};
    Reports_ = count.Reports;
    Banners_ = count.Banners;
}

void Machine_tracking::Written(int64_t number, int32_t index, std::string_view line) {
    bool takes_block = false;
    if (Is_origin_set(line)) {
        std::fill(std::begin(Known_), std::end(Known_), false);
    } else if (Is_origin(line) || line.starts_with("G0") || line.starts_with("G1")) {
        const bool origin = Is_origin(line);
        bool inconnue = false;
        for (int a = 0; a < 3; ++a) {
            const auto value = Axis_value(line, Axes[a]);
            if (!value)
                continue;
            if (!Known_[a])
                inconnue = true;
            else if (!origin && std::abs(*value - Position_[a]) >= Zero_length_mm)
                takes_block = true;
            Position_[a] = *value;
            Known_[a] = true;
        }
        takes_block =
            takes_block && !inconnue; // from an unknown place the move may be of no length
    }
    Sent_.push_back({number, index, takes_block});
}

bool Machine_tracking::Is_report(const Reply_counts &count) {
    if (count.Reports == Reports_)
        return false;
    Reports_ = count.Reports;
    if (count.Banners != Banners_ || count.State.empty() || count.State.starts_with("Alarm"))
        return false;
    Capacity_ = std::max(Capacity_, count.Planner_free);
    const size_t answered = static_cast<size_t>(
        std::upper_bound(Sent_.begin(), Sent_.end(), count.Answered_reports,
                         [](int64_t n, const Sent_line &e) { return n < e.Number; }) -
        Sent_.begin());
    size_t finies;
    if (count.State == "Idle") {
        finies = answered;
    } else if (count.Planner_free >= 0) {
        // The blocks still planned, and the one the steppers may still be running.
        int held = Capacity_ - count.Planner_free + 1;
        finies = answered;
        while (finies > 0 && held > 0)
            if (Sent_[--finies].Takes_block)
                --held;
    } else {
        return false;
    }
    if (finies <= Finished_)
        return false;
    Finished_ = finies;
    return true;
}

int32_t Machine_tracking::Premiere_non_finie(int32_t suivante) const {
    return Finished_ < Sent_.size() ? Sent_[Finished_].Index : suivante;
}

} // namespace tamvik
