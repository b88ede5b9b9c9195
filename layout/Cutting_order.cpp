/*
 * Turns holes into the order they are cut. The travel optimisation's bands are the result unless
 * the settings ask for the shortest order; then each band hole becomes a node, the nodes are
 * reordered, and their indexes lead back to the holes.
 */
#include "layout/Cutting_order.h"

#include "layout/Optimise_trajet.h"
#include "layout/Shortest_order.h"

#include <algorithm>
#include <climits>

namespace tamvik {

void Mark_band_starts(List_GC_Finale_t &order) {
    std::vector<int32_t> earliest_after(order.size() + 1, INT32_MAX);
    for (std::size_t k = order.size(); k-- > 0;)
        earliest_after[k] = std::min(earliest_after[k + 1], order[k].Start);
    int32_t latest_end = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Holes 0-10, 5-20 and 20-30 have earliest starts 0, 5, 20 and meet latest ends 0, 10, 20,
        // so the flags are 1, 0, 1.
        order[k].Band_start = latest_end <= earliest_after[k];
        latest_end = std::max(latest_end, order[k].End);
    }
}

List_GC_Finale_t Order_cut(const std::vector<Hole_record> &holes, const Layout_parameters &p,
                           const Reglages_values &v, const Scale_record &scale,
                           Progress_gauge *gauge, bool trial, Travel_figures &figures) {
    List_GC_Finale_t bands = Optimise_trajet(holes, p, gauge);
    // Cleared before the early return, so the bands order never reports an earlier run's figures.
    figures = {};
    if (!v.Shortest_order)
        return bands;
    // The start points as the G-code writer reaches them.
    const double offset = v.Laser ? 0.0 : v.L_poincon / 2;
    std::vector<double> track_x;
    std::vector<Order_node> nodes;
    nodes.reserve(bands.size());
    for (uint32_t k = 0; k < bands.size(); ++k) {
        const Final_hole &h = bands[k];
        // Grows only when a higher track appears, so each track's position is computed once.
        for (int t = static_cast<int>(track_x.size()); t <= h.Piste; ++t)
            track_x.push_back(Position_piste(t, p, v, scale));
        nodes.push_back({{track_x[static_cast<std::size_t>(h.Piste)],
                          Mm_on_roll(h.Start, p.Vitesse_carton) + offset},
                         h.Start,
                         k});
    }
    figures.Shortest = true;
    // Measured before the nodes are reordered below.
    figures.Bands_mm = Travel_mm(nodes);
    if (!trial) {
        std::vector<Point_mm> points;
        points.reserve(nodes.size());
        for (const Order_node &n : nodes)
            points.push_back(n.Point);
        figures.Bound_mm = Spanning_tree_mm(points);
    }
    Shortest_order(nodes, p.Fourchette_ms);
    figures.Shortest_mm = Travel_mm(nodes);
    List_GC_Finale_t order;
    order.reserve(nodes.size());
    for (const Order_node &n : nodes)
        order.push_back(bands[n.Index]);
    // The copied flags describe the bands order, so they are set again.
    Mark_band_starts(order);
    return order;
}

} // namespace tamvik
