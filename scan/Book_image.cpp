#include "scan/Book_image.h"

#include "common/Translation.h"
#include "scan/Image_size.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace tamvik {

namespace {

// The small image is about this many pixels across: 0.3 mm a pixel on a 130 mm book.
constexpr int Small_width = 400;
// The light is measured in cells of this many small pixels (about 5 mm).
constexpr int Cell = 16;

// The median of the pixels of `cell` that `carton` marks; -1 when fewer than a quarter of
// them are marked.
double Roll_median(const cv::Mat &cell, const cv::Mat &carton) {
    std::array<int, 256> histogram{};
    int count = 0;
    for (int y = 0; y < cell.rows; ++y) {
        const uint8_t *p = cell.ptr<uint8_t>(y), *m = carton.ptr<uint8_t>(y);
        for (int x = 0; x < cell.cols; ++x)
            if (m[x]) {
                ++histogram[p[x]];
                ++count;
            }
    }
    if (count * 4 < cell.rows * cell.cols)
        return -1;
    for (int v = 0, seen = 0; v < 256; ++v)
        if ((seen += histogram[static_cast<size_t>(v)]) * 2 >= count)
            return v;
    return -1;
}

// The cardboard's level in each cell, cells with too little cardboard filled from their
// neighbours, smoothed and spread over the small image.
cv::Mat Light_map(const cv::Mat &petite, const cv::Mat &carton) {
    const int gw = (petite.cols + Cell - 1) / Cell, gh = (petite.rows + Cell - 1) / Cell;
    cv::Mat grid(gh, gw, CV_32F);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
            const cv::Rect r(gx * Cell, gy * Cell, std::min(Cell, petite.cols - gx * Cell),
                             std::min(Cell, petite.rows - gy * Cell));
            grid.at<float>(gy, gx) = static_cast<float>(Roll_median(petite(r), carton(r)));
        }
    // Each pass fills the empty cells next to a measured one with their neighbours' mean.
    for (bool empty = true; empty;) {
        empty = false;
        cv::Mat next = grid.clone();
        bool filled = false;
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx) {
                if (grid.at<float>(gy, gx) >= 0)
                    continue;
                double sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int y = gy + dy, x = gx + dx;
                        if (y >= 0 && y < gh && x >= 0 && x < gw && grid.at<float>(y, x) >= 0) {
                            sum += grid.at<float>(y, x);
                            ++n;
                        }
                    }
                if (n > 0) {
                    next.at<float>(gy, gx) = static_cast<float>(sum / n);
                    filled = true;
                } else {
                    empty = true;
                }
            }
        grid = next;
        if (empty && !filled)
            return {}; // no cell holds cardboard
    }
    cv::GaussianBlur(grid, grid, cv::Size(3, 3), 0);
    // In grey levels of a byte, as the image: a long book's light map weighs what its small
    // image does.
    grid = cv::max(grid, 1.0f);
    cv::Mat niveaux, lumiere;
    grid.convertTo(niveaux, CV_8U);
    cv::resize(niveaux, lumiere, petite.size(), 0, 0, cv::INTER_LINEAR);
    return lumiere;
}

} // namespace

double Grey_at(const cv::Mat &grey, double x, double y) {
    x = std::clamp(x, 0.0, grey.cols - 1.0);
    y = std::clamp(y, 0.0, grey.rows - 1.0);
    const int x0 = std::min(static_cast<int>(x), grey.cols - 2 < 0 ? 0 : grey.cols - 2);
    const int y0 = std::min(static_cast<int>(y), grey.rows - 2 < 0 ? 0 : grey.rows - 2);
    const int x1 = std::min(x0 + 1, grey.cols - 1), y1 = std::min(y0 + 1, grey.rows - 1);
    const double fx = x - x0, fy = y - y0;
    const uint8_t *a = grey.ptr<uint8_t>(y0), *b = grey.ptr<uint8_t>(y1);
    return (a[x0] * (1 - fx) + a[x1] * fx) * (1 - fy) + (b[x0] * (1 - fx) + b[x1] * fx) * fy;
}

double Book_image::Threshold(double x, double y) const {
    const double sx = std::clamp(x / Reduction, 0.0, Light.cols - 1.0);
    const double sy = std::clamp(y / Reduction, 0.0, Light.rows - 1.0);
    return Light.at<uint8_t>(static_cast<int>(sy), static_cast<int>(sx)) * (1 + Backing_ratio) / 2;
}

std::optional<Book_image> Read_book_image(const std::string &path, std::string &message,
                                          std::optional<cv::Point2d> on_roll) {
    const std::optional<Image_size> size = Read_image_size(path, message);
    if (!size)
        return std::nullopt;
    if (size->Width > Image_side_max || size->Height > Image_side_max ||
        size->Width * size->Height > Image_pixels_max) {
        message = Fill(Tr("%1 is %2 x %3 pixels: more than a 600 dpi scan of a 10 m book (at "
                          "most %4 pixels a side and %5 million in all)"),
                       path, std::to_string(size->Width), std::to_string(size->Height),
                       std::to_string(Image_side_max), std::to_string(Image_pixels_max / 1000000));
        return std::nullopt;
    }
    Book_image image;
    image.Path = path;
    try {
        image.Grey = cv::imread(path, cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception &) {
        image.Grey.release(); // a damaged file: said below
    } catch (const std::bad_alloc &) {
        message = Fill(Tr("%1 is too large to decode in the memory there is"), path);
        return std::nullopt;
    }
    if (image.Grey.empty() || image.Grey.cols < 8 || image.Grey.rows < 8) {
        message = Fill(Tr("%1 cannot be decoded as an image"), path);
        return std::nullopt;
    }
    image.Reduction = std::max(1, image.Grey.cols / Small_width);
    cv::Mat petite;
    cv::resize(image.Grey, petite,
               cv::Size(std::max(1, image.Grey.cols / image.Reduction),
                        std::max(1, image.Grey.rows / image.Reduction)),
               0, 0, cv::INTER_AREA);
    // Otsu's level splits cardboard from backing; the image's sides, beyond the book's
    // edges, are backing.
    cv::Mat classes;
    double seuil = cv::threshold(petite, classes, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const int side = std::max(1, petite.cols / 50);
    const double cotes = (cv::mean(petite.colRange(0, side) > seuil)[0] +
                          cv::mean(petite.colRange(petite.cols - side, petite.cols) > seuil)[0]) /
                         2;
    bool light_roll = cotes < 127;
    if (on_roll) { // the median of the 5 x 5 small pixels around it
        const int x =
            std::clamp(static_cast<int>(on_roll->x / image.Reduction), 2, petite.cols - 3);
        const int y =
            std::clamp(static_cast<int>(on_roll->y / image.Reduction), 2, petite.rows - 3);
        std::vector<uint8_t> around(petite(cv::Rect(x - 2, y - 2, 5, 5)).clone().reshape(1, 1));
        std::nth_element(around.begin(), around.begin() + 12, around.end());
        light_roll = around[12] > seuil;
    }
    // Twice: the light measured on the cardboard, the image evened out and split again.
    cv::Mat equal, carton = light_roll ? petite > seuil : petite <= seuil;
    for (int pass = 0; pass < 2; ++pass) {
        image.Light = Light_map(petite, carton);
        if (image.Light.empty()) {
            message = Fill(Tr("%1 shows no cardboard"), path);
            return std::nullopt;
        }
        cv::divide(petite, image.Light, equal, Roll_level);
        seuil = cv::threshold(equal, classes, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        carton = light_roll ? equal > seuil : equal <= seuil;
    }
    image.Small = equal;
    // The backing as the holes show it, between the cardboard's sides in each row: beside the
    // book it may lie in the book's shadow or in other light.
    const cv::Mat background = light_roll ? equal <= seuil : equal > seuil;
    double sum = 0;
    int64_t count = 0;
    for (int y = 0; y < equal.rows; ++y) {
        const uint8_t *c = carton.ptr<uint8_t>(y), *f = background.ptr<uint8_t>(y),
                      *v = equal.ptr<uint8_t>(y);
        int first = 0, last = equal.cols - 1;
        while (first < equal.cols && !c[first])
            ++first;
        while (last > first && !c[last])
            --last;
        for (int x = first; x < last; ++x)
            if (f[x]) {
                sum += v[x];
                ++count;
            }
    }
    if (count * 1000 < static_cast<int64_t>(equal.total())) { // hardly a hole: all the backing
        sum = cv::sum(equal & background)[0];
        count = cv::countNonZero(background);
    }
    image.Backing_ratio = count > 0 ? sum / count / Roll_level : (light_roll ? 0 : 2);
    // Half-way, as at full resolution: Otsu's level may lie nearer the cardboard, where stains are.
    image.Small_threshold = Roll_level * (1 + image.Backing_ratio) / 2;
    if (std::abs(image.Backing_ratio - 1) < 0.15) {
        message = Fill(Tr("%1: the cardboard and the backing behind it look alike (no hole can "
                          "be told from the cardboard)"),
                       path);
        return std::nullopt;
    }
    return image;
}

} // namespace tamvik
