// The holes of one image read track by track: the grey level sampled along each track's
// axis at full resolution, cut where it crosses the level half-way between cardboard and
// backing, and each hole's width checked across.
#pragma once

#include "scan/Book_geometry.h"
#include "scan/Book_image.h"
#include "scan/Book_scale.h"

#include <vector>

namespace tamvik {

struct Track_hole {
    int Piste = 0;
    double Start = 0, End = 0; // mm along the book
    bool Start_cut = false;    // the hole runs on beyond the stretch the image shows
    bool End_cut = false;
    double Largeur = 0;   // mm across, measured half-way along
    double Centre = 0;    // mm across of its middle
    bool Damaged = false; // not the track's width or not centred on its axis
};

// Every hole on the scale's tracks (the geometry already fitted to them) in the stretch the
// image shows whole, by track then along; marks narrower than half a hole are left out.
std::vector<Track_hole> Find_track_holes(const Book_image &image, const Book_geometry &geometry,
                                         const Book_scale &scale);

// A hole is damaged when its width or its centre is further than this from the track's.
inline constexpr double Damaged_gap = 0.6;

} // namespace tamvik
