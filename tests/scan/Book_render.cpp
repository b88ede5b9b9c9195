#include "Book_render.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace tamvik::test {

namespace {

constexpr int Shift = 4; // sub-pixel bits of the drawn polygons

cv::Point Fixed(double x, double y) {
    return {static_cast<int>(std::lround(x * (1 << Shift))),
            static_cast<int>(std::lround(y * (1 << Shift)))};
}

// OpenCV fills the pixels whose centres lie on the outline too: half a pixel in from each
// side covers the rectangle's true area.
void Fill_rect(cv::Mat &image, double x1, double y1, double x2, double y2, double level) {
    x1 += 0.5, y1 += 0.5, x2 -= 0.5, y2 -= 0.5;
    const cv::Point corners[] = {Fixed(x1, y1), Fixed(x2, y1), Fixed(x2, y2), Fixed(x1, y2)};
    cv::fillConvexPoly(image, corners, 4, cv::Scalar(level), cv::LINE_AA, Shift);
}

// The view of a camera `tilt` degrees off the book's perpendicular along the roll,
// turned by `rotation`, with the book's scale at the image's centre kept: book pixels ->
// image pixels, the principal point at the centre of an image of `size`.
cv::Matx33d Camera(cv::Size book, double rotation, double tilt, cv::Size &size) {
    const double t = tilt * std::numbers::pi / 180, r = rotation * std::numbers::pi / 180;
    const double z =
        2.0 * std::max(book.width, book.height); // the camera's distance, in book pixels
    const cv::Matx33d centre(1, 0, -book.width / 2.0, 0, 1, -book.height / 2.0, 0, 0, 1);
    const cv::Matx33d rz(std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1);
    const cv::Matx33d rx(1, 0, 0, 0, std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t));
    const cv::Matx33d rot = rx * rz;
    // [r1 r2 T] with the book at distance z, then the focal length z.
    const cv::Matx33d plane(rot(0, 0), rot(0, 1), 0, rot(1, 0), rot(1, 1), 0, rot(2, 0), rot(2, 1),
                            z);
    const cv::Matx33d focal(z, 0, 0, 0, z, 0, 0, 0, 1);
    const cv::Matx33d h = focal * plane * centre;
    double extent_x = 0, extent_y = 0;
    for (const cv::Point2d c :
         {cv::Point2d(0, 0), cv::Point2d(book.width, 0), cv::Point2d(0, book.height),
          cv::Point2d(book.width, book.height)}) {
        const cv::Vec3d v = h * cv::Vec3d(c.x, c.y, 1);
        extent_x = std::max(extent_x, std::abs(v[0] / v[2]));
        extent_y = std::max(extent_y, std::abs(v[1] / v[2]));
    }
    size = cv::Size(static_cast<int>(2 * extent_x) + 2, static_cast<int>(2 * extent_y) + 2);
    return cv::Matx33d(1, 0, size.width / 2.0, 0, 1, size.height / 2.0, 0, 0, 1) * h;
}

} // namespace

cv::Mat Render_book(const Roll_geometry &roll, const Book_look &look, const Book_spoils &spoils) {
    const double ppm = look.Dpi / 25.4;
    const double longueur = look.Longueur > 0 ? look.Longueur : roll.Length;
    const bool visible_end = !(look.Longueur > 0) || look.Longueur >= roll.Length;
    const double background = look.Dark_holes ? 30 : 235, carton = look.Dark_holes ? 190 : 150;
    const double m = look.Margin;
    cv::Mat book(static_cast<int>((longueur + m * (visible_end ? 2 : 1)) * ppm),
                 static_cast<int>((roll.Width + 2 * m) * ppm), CV_8U, cv::Scalar(background));
    auto px = [&](double mm) { return (mm + m) * ppm; };
    Fill_rect(book, px(0), px(0), px(roll.Width), px(longueur) + (visible_end ? 0 : m * ppm),
              carton);
    std::mt19937 random(spoils.Graine);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    for (int i = 0; i < spoils.Stains; ++i) {
        const cv::Point centre(static_cast<int>(px(uniform(0, roll.Width))),
                               static_cast<int>(px(uniform(0, longueur))));
        const cv::Size axes(static_cast<int>(uniform(1, 6) * ppm),
                            static_cast<int>(uniform(1, 6) * ppm));
        cv::ellipse(book, centre, axes, uniform(0, 180), 0, 360,
                    cv::Scalar(carton * 0.75 + background * 0.25), cv::FILLED, cv::LINE_AA);
    }
    // Frayed ends: the grey goes from backing to cardboard over a millimetre around the end
    // (drawn first: what lies inside a hole, its own or another's, is then cut away).
    for (int i = 0; i < spoils.Soft_ends && !roll.Cut_holes.empty(); ++i) {
        const Rectangle_mm &h = roll.Cut_holes[random() % roll.Cut_holes.size()];
        if (h.Y2 > longueur || h.Y2 - h.Y1 < 2)
            continue;
        for (int k = 0; k < 10; ++k) {
            const double y = h.Y2 - 0.5 + k * 0.1, f = (k + 0.5) / 10;
            Fill_rect(book, px(h.X1), px(y), px(h.X2), px(y + 0.1),
                      background + (carton - background) * f);
        }
    }
    for (const Rectangle_mm &h : roll.Cut_holes)
        if (h.Y1 < longueur)
            Fill_rect(book, px(h.X1), px(h.Y1), px(h.X2), px(std::min(h.Y2, longueur + m)),
                      background);
    for (int i = 0; i < spoils.Tears; ++i) {
        const double y = uniform(0, longueur), depth = uniform(0.5, 2.5), length = uniform(2, 8);
        const bool left = random() % 2;
        const double x = left ? 0 : roll.Width;
        const double inner = left ? depth : roll.Width - depth;
        const cv::Point tear[] = {Fixed(px(x) + (left ? -2 : 2), px(y)),
                                  Fixed(px(inner), px(y + length / 2)),
                                  Fixed(px(x) + (left ? -2 : 2), px(y + length))};
        cv::fillConvexPoly(book, tear, 3, cv::Scalar(background), cv::LINE_AA, Shift);
    }
    cv::Mat image = book;
    if (spoils.Rotation != 0 || spoils.Tilt != 0) {
        cv::Size size;
        const cv::Matx33d h = Camera(book.size(), spoils.Rotation, spoils.Tilt, size);
        cv::warpPerspective(book, image, h, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                            cv::Scalar(background));
    }
    // The light falls on the whole scene, the backing beyond the book too.
    if (spoils.Light > 0) {
        cv::Mat light(image.size(), CV_32F);
        for (int y = 0; y < image.rows; ++y)
            for (int x = 0; x < image.cols; ++x)
                light.at<float>(y, x) = static_cast<float>(
                    1 - spoils.Light * (0.6 * x / image.cols +
                                        0.4 * (0.5 + 0.5 * std::sin(y * 6.0 / image.rows))));
        image.convertTo(image, CV_32F);
        image = image.mul(light);
        image.convertTo(image, CV_8U);
    }
    if (spoils.Blur > 0)
        cv::GaussianBlur(image, image, cv::Size(), spoils.Blur * ppm);
    if (spoils.Noise > 0) {
        cv::Mat noise(image.size(), CV_16S);
        cv::theRNG().state = spoils.Graine;
        cv::randn(noise, 0, spoils.Noise);
        cv::Mat wide;
        image.convertTo(wide, CV_16S);
        wide += noise;
        wide.convertTo(image, CV_8U);
    }
    return image;
}

std::vector<std::string> Write_pieces(const cv::Mat &image, int pieces, double recouvrement,
                                      double dpi, const std::string &folder,
                                      const std::string &name, const std::string &ext) {
    const int overlap = static_cast<int>(recouvrement * dpi / 25.4);
    const int step = (image.rows - overlap) / pieces;
    std::vector<std::string> paths;
    for (int i = 0; i < pieces; ++i) {
        const int top = i * step, bottom = i + 1 == pieces ? image.rows : top + step + overlap;
        const std::string path = folder + "/" + name + "_" + std::to_string(i + 1) + "." + ext;
        if (!cv::imwrite(path, image.rowRange(top, bottom)))
            throw std::runtime_error("the image " + path + " cannot be written");
        paths.push_back(path);
    }
    return paths;
}

} // namespace tamvik::test
