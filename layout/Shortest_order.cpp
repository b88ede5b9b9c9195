#include "layout/Shortest_order.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

namespace tamvik {

namespace {

// How far along the order a move looks, in holes, beyond what the forward rule allows.
constexpr std::ptrdiff_t Window = 48;
// Longest run of holes moved at once.
constexpr std::ptrdiff_t Run_max = 3;
// Longest stretch a kick swaps.
constexpr std::ptrdiff_t Stretch_max = 16;
// Places weighed by the kicks, per hole.
constexpr std::size_t Looks_per_hole = 1000;
// A move must shorten the travel by more than this (mm): rounding noise never moves holes.
constexpr double Gain_min = 1e-7;

double Distance(const Point_mm &a, const Point_mm &b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// The order with the origin before its first hole. Moves: reversing a stretch, moving a run
// of 1 to 3 holes (either way round), and as kicks, swapping two neighbouring stretches;
// each keeps the forward rule given the order kept it.
class Local_search {
  public:
    Local_search(std::vector<Order_node> &order, int32_t width)
        : Order_(order), Width_(width), Look_(order.size(), false) {}

    // Moves holes until no move shortens the travel.
    void Settle_all() {
        Touch(0, Size() - 1);
        Settle();
    }

    // Iterated local search: swaps of two short neighbouring stretches at positions drawn
    // from a fixed seed, each kept only when the travel, settled again, is shorter, until
    // `looks` places have been weighed (the same work, so the same order, on every machine).
    void Kick(std::size_t looks) {
        if (Size() < 4)
            return;
        std::mt19937 random(Seed);
        for (const std::size_t end = Looks_ + looks; Looks_ < end;) {
            const auto draw = [&random](std::ptrdiff_t n) {
                return static_cast<std::ptrdiff_t>(random() % static_cast<uint32_t>(n));
            };
            const std::ptrdiff_t p0 = draw(Size() - 2), p1 = draw(Size() - 2);
            const std::ptrdiff_t p = Leg(p0 - 1, p0) >= Leg(p1 - 1, p1) ? p0 : p1;
            const std::ptrdiff_t q = std::min(p + 1 + draw(Stretch_max), Size() - 1);
            const std::ptrdiff_t r = std::min(q + 1 + draw(Stretch_max), Size());
            Looks_ += static_cast<std::size_t>(r - p);
            if (!Swap_keeps_forward(p, q, r))
                continue;
            Journal_.clear();
            Recording_ = true;
            const double gain = Leg(p - 1, p) + Leg(q - 1, q) + Leg(r - 1, r) - Leg(p - 1, q) -
                                Distance(At(r - 1), At(p)) -
                                (r < Size() ? Distance(At(q - 1), At(r)) : 0.0);
            Rotate(p, q, r);
            const std::ptrdiff_t joint = p + r - q;
            Touch(p - 1, p);
            Touch(joint - 1, joint);
            Touch(r - 1, r);
            const double total = gain + Settle();
            Recording_ = false;
            if (total <= Gain_min)
                Undo();
        }
    }

  private:
    static constexpr uint32_t Seed = 1;
    std::vector<Order_node> &Order_;
    const int32_t Width_;
    std::vector<bool> Look_;              // per position: waiting to be looked at again
    std::vector<std::ptrdiff_t> Waiting_; // those positions
    // Rotations and reversals done since the kick, to undo it: {first, middle, end}, middle
    // -1 for a reversal.
    std::vector<std::array<std::ptrdiff_t, 3>> Journal_;
    bool Recording_ = false;
    std::size_t Looks_ = 0; // places weighed for a hole or a stretch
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
        for (std::ptrdiff_t k = std::min(to, Size() - 1); k >= std::max<std::ptrdiff_t>(from, 0);
             --k)
            if (!Look_[static_cast<std::size_t>(k)]) {
                Look_[static_cast<std::size_t>(k)] = true;
                Waiting_.push_back(k);
            }
    }
    // Looks at every waiting position until none is left; returns the travel saved.
    double Settle() {
        double saved = 0;
        while (!Waiting_.empty()) {
            const std::ptrdiff_t i = Waiting_.back();
            Waiting_.pop_back();
            Look_[static_cast<std::size_t>(i)] = false;
            const double gain = Reverse_from(i);
            saved += gain > 0 ? gain : Move_run_from(i);
        }
        return saved;
    }
    void Reverse(std::ptrdiff_t first, std::ptrdiff_t end) {
        std::reverse(Order_.begin() + first, Order_.begin() + end);
        if (Recording_)
            Journal_.push_back({first, -1, end});
    }
    void Rotate(std::ptrdiff_t first, std::ptrdiff_t middle, std::ptrdiff_t end) {
        std::rotate(Order_.begin() + first, Order_.begin() + middle, Order_.begin() + end);
        if (Recording_)
            Journal_.push_back({first, middle, end});
    }
    void Undo() {
        for (auto step = Journal_.rbegin(); step != Journal_.rend(); ++step) {
            const auto [first, middle, end] = *step;
            if (middle < 0)
                std::reverse(Order_.begin() + first, Order_.begin() + end);
            else
                std::rotate(Order_.begin() + first, Order_.begin() + (first + end - middle),
                            Order_.begin() + end);
        }
    }
    // Whether cutting q..r-1 before p..q-1 keeps the forward rule: the holes before p and
    // after r see the same starts as before.
    bool Swap_keeps_forward(std::ptrdiff_t p, std::ptrdiff_t q, std::ptrdiff_t r) const {
        int32_t latest = INT32_MIN;
        auto keeps = [&](std::ptrdiff_t k) {
            latest = std::max(latest, Start(k));
            return static_cast<int64_t>(Start(k)) + Width_ >= latest;
        };
        for (std::ptrdiff_t k = q; k < r; ++k)
            if (!keeps(k))
                return false;
        for (std::ptrdiff_t k = p; k < q; ++k)
            if (!keeps(k))
                return false;
        return true;
    }

    // Reverses the stretch i..j that shortens the travel most; a stretch may be reversed
    // when its starts lie within the optimising width of each other.
    double Reverse_from(std::ptrdiff_t i) {
        double best = Gain_min;
        std::ptrdiff_t best_j = -1;
        int32_t low = Start(i), high = Start(i);
        const double before_i = Leg(i - 1, i);
        for (std::ptrdiff_t j = i + 1; j < Size() && j <= i + Window; ++j) {
            low = std::min(low, Start(j));
            high = std::max(high, Start(j));
            if (high - low > Width_)
                break;
            ++Looks_;
            const double gain = before_i + Leg(j, j + 1) - Leg(i - 1, j) -
                                (j + 1 < Size() ? Distance(At(i), At(j + 1)) : 0.0);
            if (gain > best)
                best = gain, best_j = j;
        }
        if (best_j < 0)
            return 0.0;
        Reverse(i, best_j + 1);
        Touch(i - 1, best_j + 1);
        return best;
    }

    // Moves the run of 1 to 3 holes starting at i, either way round, to the place that
    // shortens the travel most among those the forward rule allows.
    double Move_run_from(std::ptrdiff_t i) {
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
                ++Looks_;
                const std::ptrdiff_t next = after + 1 == i ? last + 1 : after + 1;
                const bool has_next = next < Size();
                const double join = has_next ? Distance(At(after), At(next)) : 0.0;
                for (int way = 0; way < (may_reverse ? 2 : 1); ++way) {
                    const Point_mm &first = At(way ? last : i);
                    const Point_mm &end = At(way ? i : last);
                    const double added = Distance(At(after), first) +
                                         (has_next ? Distance(end, At(next)) : 0.0) - join;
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
            for (std::ptrdiff_t after = last + 1; after < Size() && after <= last + Window;
                 ++after) {
                passed_high = std::max(passed_high, Start(after));
                if (passed_high - low > Width_)
                    break;
                consider(after);
            }
        }
        if (best_length == 0)
            return 0.0;
        if (best_reversed)
            Reverse(i, i + best_length);
        if (best_after < i)
            Rotate(best_after + 1, i, i + best_length);
        else
            Rotate(i, i + best_length, best_after + 1);
        Touch(std::min(i, best_after) - 1, std::max(i + best_length, best_after + 1) + 1);
        return best;
    }
};

// The holes of one column still to cut, found from a rank by path-halving over the ranks
// already cut.
struct Skip_cut {
    // Up[r]: a rank at or after r that may be uncut (n: none). Down[j]: the same for rank
    // j - 1 backward (0: none).
    std::vector<uint32_t> Up, Down;
    explicit Skip_cut(std::size_t n) : Up(n + 1), Down(n + 1) {
        std::iota(Up.begin(), Up.end(), 0u);
        std::iota(Down.begin(), Down.end(), 0u);
    }
    // The first uncut rank at or after r; n for none.
    uint32_t Next(uint32_t r) {
        while (Up[r] != r)
            r = Up[r] = Up[Up[r]];
        return r;
    }
    // One more than the last uncut rank before r; 0 for none.
    uint32_t Previous(uint32_t r) {
        while (Down[r] != r)
            r = Down[r] = Down[Down[r]];
        return r;
    }
    void Cut(uint32_t r) { Up[r] = r + 1, Down[r + 1] = r; }
};

// A first order: from the origin, always the nearest hole still to cut among those the
// forward rule allows (starting within the width of the earliest hole still to cut).
std::vector<Order_node> Nearest_forward(const std::vector<Order_node> &nodes, int32_t width) {
    // Columns of one X each, their holes by start.
    std::vector<double> xs;
    for (const Order_node &n : nodes)
        xs.push_back(n.Point.X);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    struct Column {
        std::vector<uint32_t> Nodes; // by start
        std::vector<double> Y;
    };
    std::vector<Column> columns(xs.size());
    std::vector<uint32_t> by_start(nodes.size());
    std::iota(by_start.begin(), by_start.end(), 0u);
    std::stable_sort(by_start.begin(), by_start.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(nodes[a].Debut, nodes[a].Point.Y) <
               std::tie(nodes[b].Debut, nodes[b].Point.Y);
    });
    std::vector<std::pair<uint32_t, uint32_t>> place(nodes.size()); // column, rank
    for (uint32_t k : by_start) {
        const auto c = static_cast<uint32_t>(
            std::lower_bound(xs.begin(), xs.end(), nodes[k].Point.X) - xs.begin());
        place[k] = {c, static_cast<uint32_t>(columns[c].Nodes.size())};
        columns[c].Nodes.push_back(k);
        columns[c].Y.push_back(nodes[k].Point.Y);
    }
    std::vector<Skip_cut> left;
    for (const Column &c : columns)
        left.emplace_back(c.Nodes.size());
    std::vector<bool> cut(nodes.size(), false);
    std::size_t oldest = 0; // in by_start
    std::vector<Order_node> order;
    order.reserve(nodes.size());
    Point_mm at{};
    std::size_t column_at = 0;
    for (std::size_t step = 0; step < nodes.size(); ++step) {
        while (cut[by_start[oldest]])
            ++oldest;
        const int64_t limit = static_cast<int64_t>(nodes[by_start[oldest]].Debut) + width;
        double best = INFINITY;
        uint32_t best_node = by_start[oldest];
        auto look = [&](std::size_t c) {
            const Column &col = columns[c];
            const double dx = xs[c] - at.X;
            const auto r = static_cast<uint32_t>(
                std::lower_bound(col.Y.begin(), col.Y.end(), at.Y) - col.Y.begin());
            auto consider = [&](uint32_t rank) {
                const uint32_t k = col.Nodes[rank];
                if (nodes[k].Debut > limit)
                    return;
                const double dy = col.Y[rank] - at.Y;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best)
                    best = d, best_node = k;
            };
            const uint32_t up = left[c].Next(r);
            if (up < col.Nodes.size())
                consider(up);
            const uint32_t down = left[c].Previous(r);
            if (down > 0)
                consider(down - 1);
        };
        look(column_at);
        for (std::size_t d = 1; d < columns.size(); ++d) {
            const bool has_right = column_at + d < columns.size(), has_left = d <= column_at;
            if (!has_right && !has_left)
                break;
            const double reach = std::min(has_right ? xs[column_at + d] - at.X : INFINITY,
                                          has_left ? at.X - xs[column_at - d] : INFINITY);
            if (reach >= best)
                break;
            if (has_right)
                look(column_at + d);
            if (has_left)
                look(column_at - d);
        }
        cut[best_node] = true;
        const auto [c, r] = place[best_node];
        left[c].Cut(r);
        order.push_back(nodes[best_node]);
        at = nodes[best_node].Point;
        column_at = c;
    }
    return order;
}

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
    width = std::max(width, 0);
    std::vector<Order_node> greedy = Nearest_forward(order, width);
    Local_search(order, width).Settle_all();
    Local_search(greedy, width).Settle_all();
    if (Travel_mm(greedy) < Travel_mm(order))
        order = std::move(greedy);
    Local_search(order, width).Kick(Looks_per_hole * order.size());
}

} // namespace tamvik
