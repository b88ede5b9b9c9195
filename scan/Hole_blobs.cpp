#include "scan/Hole_blobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

constexpr double Excluded_edge = 1.5; // mm from the edges and ends; the first track lies further in
// Rows of the small image labelled at a time, so a long book's labels stay small; a patch
// across two strips counts as two, each still on its track.
constexpr int Bande = 4096;

} // namespace

std::vector<Hole_blob> Find_hole_blobs(const Book_image &image, const Book_geometry &g,
                                       double largeur) {
    const cv::Mat &petite = image.Small;
    cv::Mat background =
        image.Dark_holes() ? petite <= image.Small_threshold : petite > image.Small_threshold;
    const double r = image.Reduction;
    const double mm = g.Mm_per_pixel() * r; // mm a small pixel spans
    // Only what lies on the cardboard, clear of its edges (a tear there is no hole).
    for (int y = 0; y < background.rows; ++y) {
        uint8_t *row = background.ptr<uint8_t>(y);
        for (int x = 0; x < background.cols; ++x) {
            const cv::Point2d p = g.On_roll({(x + 0.5) * r, (y + 0.5) * r});
            if (p.x < Excluded_edge || p.x > largeur - Excluded_edge ||
                p.y < g.Y_debut + Excluded_edge || p.y > g.Y_end - Excluded_edge)
                row[x] = 0;
        }
    }
    std::vector<Hole_blob> blobs;
    cv::Mat labels, stats, centroids;
    for (int top = 0; top < background.rows; top += Bande) {
        const int n = cv::connectedComponentsWithStats(
            background.rowRange(top, std::min(background.rows, top + Bande)), labels, stats,
            centroids, 8, CV_32S);
        for (int i = 1; i < n; ++i) {
            if (stats.at<int>(i, cv::CC_STAT_AREA) * mm * mm < 0.5)
                continue;
            const cv::Point2d pixel((centroids.at<double>(i, 0) + 0.5) * r,
                                    (centroids.at<double>(i, 1) + top + 0.5) * r);
            const cv::Point2d c = g.On_roll(pixel);
            blobs.push_back({pixel, c.x, c.y});
        }
    }
    return blobs;
}

} // namespace tamvik
