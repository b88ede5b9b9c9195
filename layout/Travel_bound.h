// The lower bound of the travel between holes: the length of a minimum spanning tree over
// the holes' start points, which no cutting order can beat.
#pragma once

#include <vector>

namespace tamvik {

// A hole's start point on the machine, mm: X across the roll, Y along it.
struct Point_mm {
    double X = 0;
    double Y = 0;
};

// The length (mm) of a minimum spanning tree over the points; 0 for fewer than two. The
// points lie on few X values (the tracks), which the search for neighbours relies on for
// its speed, not its result. Called by the cutting order for the report.
double Spanning_tree_mm(const std::vector<Point_mm> &points);

} // namespace tamvik
