// One image of a book, decoded in grey within the size bound, with the light over it: the
// cardboard's level everywhere, the backing's level against it, and which of the two is the
// darker, so a hole is found whether it shows darker or lighter than the cardboard.
#pragma once

#include <opencv2/core.hpp>

#include <optional>
#include <string>

namespace tamvik {

struct Book_image {
    std::string Path;
    cv::Mat Grey;               // 8-bit grey, full resolution
    int Reduction = 1;          // full pixels per pixel of the small image
    cv::Mat Small;              // the image reduced, its light evened out: cardboard at Roll_level
    cv::Mat Light;              // 8-bit, the small image's size: the cardboard's grey level there
    double Backing_ratio = 0;   // the backing's level over the cardboard's (below 1: holes darker)
    double Small_threshold = 0; // the small image's level between cardboard and backing
    bool Dark_holes() const { return Backing_ratio < 1; }

    // The grey level half-way between cardboard and backing at a full-resolution point.
    double Threshold(double x, double y) const;
    // Whether a grey level at that point is the backing seen through the cardboard.
    bool Is_background(double value, double x, double y) const {
        return Dark_holes() ? value < Threshold(x, y) : value > Threshold(x, y);
    }
};

// The small image's cardboard level after evening out the light.
inline constexpr double Roll_level = 128;

// Decodes the image at `path` and measures its light; none, with the reason in `message`,
// for a file that is missing, damaged, larger than the bound or shows no cardboard and
// backing apart. The cardboard is told from the backing by the image's sides, which show
// the backing, or by `on_roll`, a pixel known to lie on the cardboard. Called by
// Scan_book for each image.
std::optional<Book_image> Read_book_image(const std::string &path, std::string &message,
                                          std::optional<cv::Point2d> on_roll = std::nullopt);

// The grey level of the full-resolution image between pixels (bilinear); the nearest edge
// pixel's beyond the image.
double Grey_at(const cv::Mat &grey, double x, double y);

} // namespace tamvik
