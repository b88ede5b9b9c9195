// How the pixels of one image map to millimetres of the book: the edges made parallel and
// one roll width apart (which takes out the rotation and a photo's perspective), the scale
// along the roll from square pixels (a photo's is set again by its bridges, see Track_fit).
#pragma once

#include "scan/Cardboard_edges.h"

#include <opencv2/core.hpp>

#include <optional>

namespace tamvik {

struct Book_geometry {
    cv::Matx33d To_roll;    // image pixel -> (mm across from the border, mm along)
    cv::Matx33d To_image;   // the inverse
    double Rotation = 0;    // degrees between the book's edges and the image's columns (above
                            // 0: the book leans right going down)
    double Perspective = 0; // how much narrower the book looks at the image's foot than at its
                            // head, over its width at the head (0 for a flat scan)
    double Width_px = 0;    // the cardboard's width in pixels half-way down
    double Y_debut = 0, Y_end = 0;    // mm along: the stretch the image shows whole across
    std::optional<double> Book_start; // mm along of the book's first edge, when seen

    cv::Point2d On_roll(cv::Point2d pixel) const { return Apply(To_roll, pixel); }
    cv::Point2d Image(cv::Point2d mm) const { return Apply(To_image, mm); }
    // Millimetres a pixel spans, half-way down the image.
    double Mm_per_pixel() const;
    static cv::Point2d Apply(const cv::Matx33d &h, cv::Point2d p) {
        const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
        return {v[0] / v[2], v[1] / v[2]};
    }
};

// The geometry of an image whose cardboard is `largeur` mm wide between the edges found.
Book_geometry Geometry_of(const Cardboard_edges &edges, cv::Size image, double largeur);

// The same geometry with the book's millimetres scaled by `echelle` and moved by `offset`
// across (the track fit's correction of the width the edges gave), and those along scaled by
// `longueur` more (the bridges' correction of a photo's length along).
void Correct_geometry(Book_geometry &geometry, double echelle, double offset, double longueur = 1);

// The same geometry seen from the book's other side: the border `largeur` mm across from
// where it was. For a book scanned face down.
void Turn_geometry(Book_geometry &geometry, double largeur);

} // namespace tamvik
