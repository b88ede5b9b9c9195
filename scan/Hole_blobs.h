// The patches of backing seen through the cardboard of one image, found on its small image:
// where the holes roughly are, for fitting the scale's tracks and for telling the marks that
// lie on no track.
#pragma once

#include "scan/Book_geometry.h"
#include "scan/Book_image.h"

#include <vector>

namespace tamvik {

struct Hole_blob {
    cv::Point2d Pixel;   // the patch's centre in the image
    double X = 0, Y = 0; // mm: the same on the book
};

// The patches inside the cardboard (`largeur` mm wide) of the stretch the image shows whole,
// at least half a square millimetre each.
std::vector<Hole_blob> Find_hole_blobs(const Book_image &image, const Book_geometry &geometry,
                                       double largeur);

} // namespace tamvik
