#include "layout/Travel_bound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <tuple>

namespace tamvik {

namespace {

struct Edge {
    double Length;
    uint32_t A, B;
};

// The points of one X value, by Y.
struct Column {
    double X;
    std::vector<double> Y;
    std::vector<uint32_t> Index;
};

struct Union_find {
    std::vector<uint32_t> Parent;
    explicit Union_find(std::size_t n) : Parent(n) { std::iota(Parent.begin(), Parent.end(), 0u); }
    uint32_t Root(uint32_t a) {
        while (Parent[a] != a)
            a = Parent[a] = Parent[Parent[a]];
        return a;
    }
    bool Join(uint32_t a, uint32_t b) {
        a = Root(a), b = Root(b);
        if (a == b)
            return false;
        Parent[std::max(a, b)] = std::min(a, b);
        return true;
    }
};

} // namespace

// The candidate edges are each point's nearest neighbour in each of four 45-degree cones
// covering the half plane ahead of it (Y above, or equal Y and X to the right), plus the
// next point of its own column. For any spanning-tree edge p-q, q lies in a cone of p or p
// in one of q's; a nearer point r of that cone would make |rq| < |pq| (the cone is narrower
// than 60 degrees), so p-q would be the longest edge of the triangle and in no minimum tree.
double Spanning_tree_mm(const std::vector<Point_mm> &points) {
    if (points.size() < 2)
        return 0.0;
    std::map<double, std::vector<uint32_t>> by_x;
    for (uint32_t i = 0; i < points.size(); ++i)
        by_x[points[i].X].push_back(i);
    std::vector<Column> columns;
    std::vector<std::pair<std::size_t, std::size_t>> place(points.size()); // column, rank
    for (auto &[x, members] : by_x) {
        std::stable_sort(members.begin(), members.end(),
                         [&](uint32_t a, uint32_t b) { return points[a].Y < points[b].Y; });
        Column c{x, {}, members};
        for (std::size_t r = 0; r < members.size(); ++r) {
            c.Y.push_back(points[members[r]].Y);
            place[members[r]] = {columns.size(), r};
        }
        columns.push_back(std::move(c));
    }

    std::vector<Edge> edges;
    edges.reserve(points.size() * 5);
    auto length = [](double dx, double dy) { return std::sqrt(dx * dx + dy * dy); };
    for (uint32_t i = 0; i < points.size(); ++i) {
        const auto [ci, ri] = place[i];
        const double x = points[i].X, y = points[i].Y;
        const Column &own = columns[ci];
        if (ri + 1 < own.Y.size())
            edges.push_back({own.Y[ri + 1] - y, i, own.Index[ri + 1]});
        // The four cones, each searched over the columns outward from the point's own until
        // the columns' distance alone exceeds the nearest found.
        for (int cone = 0; cone < 4; ++cone) {
            const bool right = cone < 2;
            double best = INFINITY;
            uint32_t best_index = 0;
            for (std::size_t step = 1;; ++step) {
                if (right ? ci + step >= columns.size() : step > ci)
                    break;
                const Column &c = columns[right ? ci + step : ci - step];
                const double dx = std::abs(c.X - x);
                if (dx >= best)
                    break;
                // Cone 0: 0 <= dy < dx; cone 1: dy >= dx (to the right);
                // cone 2: dy > dx; cone 3: 0 < dy <= dx (to the left). Each bound is
                // tested on dy itself, so a point on a cone's edge falls in exactly one.
                const double above = cone == 0 || cone == 3 ? 0.0 : dx;
                const bool strict = cone >= 2;
                const auto k = static_cast<std::size_t>(
                    std::partition_point(
                        c.Y.begin(), c.Y.end(),
                        [&](double v) { return strict ? v - y <= above : v - y < above; }) -
                    c.Y.begin());
                if (k >= c.Y.size())
                    continue;
                const double dy = c.Y[k] - y;
                if ((cone == 0 && !(dy < dx)) || (cone == 3 && !(dy <= dx)))
                    continue;
                const double d = length(dx, dy);
                if (d < best)
                    best = d, best_index = c.Index[k];
            }
            if (best < INFINITY)
                edges.push_back({best, i, best_index});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
        return std::tie(a.Length, a.A, a.B) < std::tie(b.Length, b.A, b.B);
    });
    Union_find sets(points.size());
    double total = 0.0;
    std::size_t joined = 0;
    for (const Edge &e : edges)
        if (sets.Join(e.A, e.B)) {
            total += e.Length;
            if (++joined + 1 == points.size())
                break;
        }
    return total;
}

} // namespace tamvik
