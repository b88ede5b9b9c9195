// Overlapping images of one book put end to end: each image after the first placed by the
// hole ends it shares with the one before, then the holes of all of them on one book, a hole
// that crosses from one image into the next made one.
#pragma once

#include "scan/Track_holes.h"

#include <vector>

namespace tamvik {

// What one image gives: its holes and the stretch it shows, in its own millimetres.
struct Image_holes {
    std::vector<Track_hole> Holes;
    double Y_debut = 0, Y_end = 0;
};

struct Placement {
    double Offset = 0;   // added to the later image's mm to give the earlier one's
    int Common = 0;      // hole ends found in both at that shift
    bool Trouve = false; // false: no shift shared enough holes; the image follows end to end
};

// Hole ends both images must share for a shift to be believed, and of the ends in their
// overlap, the part both must show.
inline constexpr int Common_min = 3;
inline constexpr double Accord_min = 0.8;

// Where image `b` lies against image `a`, which comes before it on the book.
Placement Place_after(const Image_holes &a, const Image_holes &b);

// The holes of every image moved by its shift onto the book: each image keeps the holes up
// to the middle of its overlap with the next, and a hole cut there is joined again. By
// track, then along the book.
std::vector<Track_hole> Join_images(const std::vector<Image_holes> &images,
                                    const std::vector<double> &offsets);

} // namespace tamvik
