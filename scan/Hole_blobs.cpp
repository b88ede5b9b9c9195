#include "scan/Hole_blobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr double Bord_exclu = 1.5; // mm from the edges and ends; the first track lies further in
// Rows of the small image labelled at a time, so a long book's labels stay small; a patch
// across two strips counts as two, each still on its track.
constexpr int Bande = 4096;

} // namespace

std::vector<Hole_blob> Find_hole_blobs(const Book_image &image, const Book_geometry &g,
                                       double largeur) {
    const cv::Mat &petite = image.Petite;
    cv::Mat fond =
        image.Trous_sombres() ? petite <= image.Seuil_petite : petite > image.Seuil_petite;
    const double r = image.Reduction;
    const double mm = g.Mm_par_pixel() * r; // mm a small pixel spans
    // Only what lies on the cardboard, clear of its edges (a tear there is no hole).
    for (int y = 0; y < fond.rows; ++y) {
        uint8_t *row = fond.ptr<uint8_t>(y);
        for (int x = 0; x < fond.cols; ++x) {
            const cv::Point2d p = g.Carton({(x + 0.5) * r, (y + 0.5) * r});
            if (p.x < Bord_exclu || p.x > largeur - Bord_exclu || p.y < g.Y_debut + Bord_exclu ||
                p.y > g.Y_fin - Bord_exclu)
                row[x] = 0;
        }
    }
    std::vector<Hole_blob> blobs;
    cv::Mat labels, stats, centroids;
    for (int top = 0; top < fond.rows; top += Bande) {
        const int n =
            cv::connectedComponentsWithStats(fond.rowRange(top, std::min(fond.rows, top + Bande)),
                                             labels, stats, centroids, 8, CV_32S);
        for (int i = 1; i < n; ++i) {
            if (stats.at<int>(i, cv::CC_STAT_AREA) * mm * mm < 0.5)
                continue;
            const cv::Point2d pixel((centroids.at<double>(i, 0) + 0.5) * r,
                                    (centroids.at<double>(i, 1) + top + 0.5) * r);
            const cv::Point2d c = g.Carton(pixel);
            blobs.push_back({pixel, c.x, c.y});
        }
    }
    return blobs;
}

} // namespace tamvik
