// Books drawn as a scanner or a camera would see them, for the scan's tests and benchmark:
// a roll's holes (as the machine cuts them) drawn at a dpi on cardboard over a backing, then
// spoiled as old books and photos are, and cut into overlapping images.
#pragma once

#include "export/Roll_geometry.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace tamvik::test {

struct Book_look {
    double Dpi = 300;
    bool Dark_holes = true; // a dark backing behind the book, else a light one
    double Longueur = 0;    // mm of the book drawn from its start; 0: all of it
    double Margin = 8;      // mm of backing around the cardboard
};

struct Book_spoils {
    double Rotation = 0; // degrees
    double Tilt = 0;     // degrees a camera looks off the perpendicular, along the roll
    double Blur = 0;     // mm, the blur's standard deviation
    double Noise = 0;    // grey levels, the noise's standard deviation
    double Light = 0;    // how much the light falls off across the image (0.2: by a fifth)
    int Stains = 0;      // stains darker than the cardboard (never as dark as a hole)
    int Tears = 0;       // tears into the long edges
    int Soft_ends = 0;   // holes whose ends fray over a millimetre
    unsigned Graine = 1;
};

// The grey image of the roll's holes Cut_holes on its cardboard; a book turned or seen
// at an angle must be under 32767 pixels long (OpenCV's warp).
cv::Mat Render_book(const Roll_geometry &roll, const Book_look &look,
                    const Book_spoils &spoils = {});

// The image cut across into `pieces` images overlapping by `recouvrement` mm, written as
// files name_1.ext, name_2.ext ... in `folder`; their paths in order. Throws when one
// cannot be written.
std::vector<std::string> Write_pieces(const cv::Mat &image, int pieces, double recouvrement,
                                      double dpi, const std::string &folder,
                                      const std::string &name, const std::string &ext);

} // namespace tamvik::test
