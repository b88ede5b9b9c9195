// The cutting order of shortest travel that still cuts the roll forward: the bands order and
// a nearest-hole order, each improved by moving short runs of holes and reversing stretches
// as long as no hole is cut more than the optimising width behind a hole cut before it; the
// shorter then kicked out of its local minimum again and again by swapping two stretches.
#pragma once

#include "layout/Travel_bound.h"

#include <cstdint>
#include <vector>

namespace tamvik {

// A hole to order: its start point and its start time (ms), which the forward rule reads.
struct Order_node {
    Point_mm Point;
    int32_t Debut = 0;
    uint32_t Index = 0; // the caller's index of the hole
};

// The forward rule: every hole starts at most `Fourchette_ms` before the latest start cut
// before it. Checked by the tests and kept by Shortest_order.
bool Cuts_forward(const std::vector<Order_node> &order, int32_t Fourchette_ms);

// The travel (mm) from the machine origin through every start point in order.
double Travel_mm(const std::vector<Order_node> &order);

// Replaces a forward order (the bands order) by a forward order never longer than it: the
// shorter of it improved and of a nearest-hole order improved, then kicked. The same holes
// give the same order. Called by Order_cut.
void Shortest_order(std::vector<Order_node> &order, int32_t Fourchette_ms);

} // namespace tamvik
