// Fitting a scale's tracks to the holes seen: which scale's track axes the patches of backing
// lie on, and the small shift and stretch across that puts them there.
#pragma once

#include "scan/Book_scale.h"
#include "scan/Hole_blobs.h"
#include "scan/Track_holes.h"

#include <optional>
#include <span>
#include <vector>

namespace tamvik {

// A patch lies on a track when its centre is this close to the axis, once fitted.
inline constexpr double Track_gap_max = 0.6;

// Measured X = Decalage + Echelle * axis X, over the patches on a track.
struct Track_fit {
    double Offset = 0, Scale = 1;
    int On_track = 0; // patches on a track
    int Patches = 0;  // patches looked at
    double Part() const { return Patches > 0 ? static_cast<double>(On_track) / Patches : 0; }
};

// The fit of the patches, their X measured on a cardboard `largeur` mm wide, to the scale
// whose cardboard is scale.Largeur wide (the X scaled by the widths' ratio first).
Track_fit Fit_tracks(const std::vector<Hole_blob> &blobs, double largeur, const Book_scale &scale);

// The fit of the centres of the holes found on the tracks (damaged ones left out); no change
// from fewer than eight holes or holes on one track.
Track_fit Fit_centres(const std::vector<Track_hole> &holes, const Book_scale &scale);

// The length along of a photo, which its edges cannot give: a laser's pieces before a bridge
// and a punch's strike pitch are rulers of known length. The factor the holes' lengths along
// are off by (measured over known), or none from fewer than five rulers.
std::optional<double> Fit_bridges(const std::vector<Track_hole> &holes, const Book_scale &scale);

// A photo's tilt across the book, which leaves its edges straight: the centres of the holes
// (fitted by Fit_centres) drift from the axes as X (W - X) does, by -c X (W - X) for a
// cardboard W wide; c, or 0 from fewer than eight holes. A point at x then lies
// (1 + c W / 2) / (1 + c x) times further along than the flat fit says.
double Fit_across_tilt(const std::vector<Track_hole> &holes, const Book_scale &scale);

// The index of the candidate the patches fit best: the most patches on a track, and among
// those within two in a hundred of the best, the one whose tracks lie furthest apart (a scale
// twice as fine fits as many). Called when no scale is given.
size_t Best_scale(const std::vector<Hole_blob> &blobs, double largeur,
                  std::span<const Book_scale> candidates);

// The track whose axis lies nearest `x` once fitted, and how far from it.
int Nearest_track(const Book_scale &scale, const Track_fit &fit, double x, double &gap);

} // namespace tamvik
