#include "layout/Shortest_order.h"

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// How far along the order a move looks, in holes, beyond what the forward rule allows.
constexpr std::ptrdiff_t Window = 48;
// Longest run of holes moved at once.
constexpr std::ptrdiff_t Run_max = 3;
// Passes over the order; each one only looks again at the holes a move touched.
constexpr int Passes_max = 12;
// A move must shorten the travel by more than this (mm): rounding noise never moves holes.
constexpr double Gain_min = 1e-7;

double Distance(const Point_mm &a, const Point_mm &b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// The order with the origin before its first hole; position k of the order is k + 1 here.
class Local_search {
  public:
    Local_search(std::vector<Order_node> &order, int32_t width)
        : Order_(order), Width_(width), Look_(order.size(), true) {}

    void Run() {
        for (int pass = 0; pass < Passes_max; ++pass) {
            bool moved = false;
            for (std::ptrdiff_t i = 0; i < Size(); ++i) {
                if (!Look_[static_cast<std::size_t>(i)])
                    continue;
                Look_[static_cast<std::size_t>(i)] = false;
                moved |= Reverse_from(i) || Move_run_from(i);
            }
            if (!moved)
                break;
        }
    }

  private:
    std::vector<Order_node> &Order_;
    const int32_t Width_;
    std::vector<bool> Look_; // per position: worth looking at again
    const Point_mm Origin_{};

    std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(Order_.size()); }
    // The point at position k; -1 is the origin.
    const Point_mm &At(std::ptrdiff_t k) const {
        return k < 0 ? Origin_ : Order_[static_cast<std::size_t>(k)].Point;
    }
    int32_t Start(std::ptrdiff_t k) const { return Order_[static_cast<std::size_t>(k)].Debut; }
    // Length of the leg from position a to position b; none past the last hole.
    double Leg(std::ptrdiff_t a, std::ptrdiff_t b) const {
        return b >= Size() ? 0.0 : Distance(At(a), At(b));
    }
    void Touch(std::ptrdiff_t from, std::ptrdiff_t to) {
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(from, 0); k <= to && k < Size(); ++k)
            Look_[static_cast<std::size_t>(k)] = true;
    }

    // Reverses the stretch i..j that shortens the travel most; a stretch may be reversed
    // when its starts lie within the optimising width of each other.
    bool Reverse_from(std::ptrdiff_t i) {
        double best = Gain_min;
        std::ptrdiff_t best_j = -1;
        int32_t low = Start(i), high = Start(i);
        const double before_i = Leg(i - 1, i);
        for (std::ptrdiff_t j = i + 1; j < Size() && j <= i + Window; ++j) {
            low = std::min(low, Start(j));
            high = std::max(high, Start(j));
            if (high - low > Width_)
                break;
            const double gain = before_i + Leg(j, j + 1) - Leg(i - 1, j) -
                                (j + 1 < Size() ? Distance(At(i), At(j + 1)) : 0.0);
            if (gain > best)
                best = gain, best_j = j;
        }
        if (best_j < 0)
            return false;
        std::reverse(Order_.begin() + i, Order_.begin() + best_j + 1);
        Touch(i - 1, best_j + 1);
        return true;
    }

    // Moves the run of 1 to 3 holes starting at i, either way round, to the place that
    // shortens the travel most among those the forward rule allows.
    bool Move_run_from(std::ptrdiff_t i) {
        double best = Gain_min;
        std::ptrdiff_t best_length = 0, best_after = 0;
        bool best_reversed = false;
        for (std::ptrdiff_t length = 1; length <= Run_max && i + length <= Size(); ++length) {
            const std::ptrdiff_t last = i + length - 1;
            int32_t low = Start(i), high = Start(i);
            for (std::ptrdiff_t k = i; k <= last; ++k)
                low = std::min(low, Start(k)), high = std::max(high, Start(k));
            const bool may_reverse = high - low <= Width_;
            const double removed = Leg(i - 1, i) + Leg(last, last + 1) -
                                   (last + 1 < Size() ? Distance(At(i - 1), At(last + 1)) : 0.0);
            // The run goes between positions `after` and `after + 1` of the order without it.
            auto consider = [&](std::ptrdiff_t after) {
                const std::ptrdiff_t next = after + 1 == i ? last + 1 : after + 1;
                const bool has_next = next < Size();
                const double join = has_next ? Distance(At(after), At(next)) : 0.0;
                for (int way = 0; way < (may_reverse ? 2 : 1); ++way) {
                    const Point_mm &first = At(way ? last : i);
                    const Point_mm &end = At(way ? i : last);
                    const double added =
                        Distance(At(after), first) + (has_next ? Distance(end, At(next)) : 0.0) - join;
                    if (removed - added > best)
                        best = removed - added, best_length = length, best_after = after,
                        best_reversed = way == 1;
                }
            };
            // Earlier: the run is cut before the holes it passes, none of which may start
            // more than the width before the run's latest start.
            int32_t passed_low = INT32_MAX;
            for (std::ptrdiff_t after = i - 2; after >= -1 && after >= i - 1 - Window; --after) {
                passed_low = std::min(passed_low, Start(after + 1));
                if (high - passed_low > Width_)
                    break;
                consider(after);
            }
            // Later: the holes it passes are cut before it.
            int32_t passed_high = INT32_MIN;
            for (std::ptrdiff_t after = last + 1; after < Size() && after <= last + Window; ++after) {
                passed_high = std::max(passed_high, Start(after));
                if (passed_high - low > Width_)
                    break;
                consider(after);
            }
        }
        if (best_length == 0)
            return false;
        const auto first = Order_.begin() + i;
        const auto end = first + best_length;
        if (best_reversed)
            std::reverse(first, end);
        if (best_after < i)
            std::rotate(Order_.begin() + best_after + 1, first, end);
        else
            std::rotate(first, end, Order_.begin() + best_after + 1);
        Touch(std::min(i, best_after) - 1, std::max(i + best_length, best_after + 1) + 1);
        return true;
    }
};

} // namespace

bool Cuts_forward(const std::vector<Order_node> &order, int32_t width) {
    int32_t latest = INT32_MIN;
    for (const Order_node &n : order) {
        if (latest != INT32_MIN && n.Debut < static_cast<int64_t>(latest) - width)
            return false;
        latest = std::max(latest, n.Debut);
    }
    return true;
}

double Travel_mm(const std::vector<Order_node> &order) {
    double mm = 0;
    Point_mm previous{};
    for (const Order_node &n : order) {
        mm += Distance(previous, n.Point);
        previous = n.Point;
    }
    return mm;
}

void Shortest_order(std::vector<Order_node> &order, int32_t width) {
    Local_search(order, std::max(width, 0)).Run();
}

} // namespace tamvik
