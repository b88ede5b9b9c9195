#include "scan/Book_geometry.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamvik {

namespace {

// Where the line through `p` along `u` meets the edge.
cv::Point2d Meet(const Edge_line &edge, cv::Point2d p, cv::Point2d u) {
    // p.x + t u.x = A + B (p.y + t u.y)
    const double t = (edge.A + edge.B * p.y - p.x) / (u.x - edge.B * u.y);
    return p + u * t;
}

} // namespace

double Book_geometry::Mm_per_pixel() const {
    const cv::Point2d c = Image({0, (Y_debut + Y_end) / 2});
    const cv::Point2d a = On_roll(c), b = On_roll(c + cv::Point2d(1, 0));
    return std::hypot(b.x - a.x, b.y - a.y);
}

Book_geometry Geometry_of(const Cardboard_edges &e, cv::Size image, double W) {
    Book_geometry g;
    const double ya = e.Y_haut, yb = e.Y_bas, ym = (ya + yb) / 2;
    const double b = (e.Gauche.B + e.Right.B) / 2;
    // Across the book: perpendicular to its edges' mean direction.
    const cv::Point2d along = cv::Point2d(b, 1) / std::hypot(b, 1.0), across(along.y, -along.x);
    auto centre = [&](double y) { return cv::Point2d((e.Gauche.X(y) + e.Right.X(y)) / 2, y); };
    const cv::Point2d p1 = Meet(e.Gauche, centre(ya), across),
                      p2 = Meet(e.Right, centre(ya), across);
    const cv::Point2d p4 = Meet(e.Gauche, centre(yb), across),
                      p3 = Meet(e.Right, centre(yb), across);
    g.Width_px =
        std::hypot(Meet(e.Right, centre(ym), across).x - Meet(e.Gauche, centre(ym), across).x,
                   Meet(e.Right, centre(ym), across).y - Meet(e.Gauche, centre(ym), across).y);
    const double top = cv::norm(p2 - p1), foot = cv::norm(p3 - p4);
    g.Perspective = top > 0 ? (top - foot) / top : 0;
    const double D = cv::norm(centre(yb) - centre(ya)) * W / g.Width_px;
    const cv::Point2f from[] = {p1, p2, p3, p4};
    const cv::Point2f to[] = {{0, 0},
                              {static_cast<float>(W), 0},
                              {static_cast<float>(W), static_cast<float>(D)},
                              {0, static_cast<float>(D)}};
    const cv::Matx33d h0 = cv::getPerspectiveTransform(from, to);
    // Square pixels: at the image's centre a millimetre along spans as many pixels as one
    // across (a photo's perspective changes that away from it; its bridges set it again).
    const cv::Matx33d G = h0.inv();
    const cv::Point2d c = Book_geometry::Apply(h0, {image.width / 2.0, image.height / 2.0});
    const cv::Point2d u = Book_geometry::Apply(G, c);
    const double k = cv::norm(Book_geometry::Apply(G, c + cv::Point2d(1, 0)) - u) /
                     cv::norm(Book_geometry::Apply(G, c + cv::Point2d(0, 1)) - u);
    const cv::Matx33d scale(1, 0, 0, 0, 1 / k, 0, 0, 0, 1);
    g.To_roll = scale * h0;
    g.To_image = g.To_roll.inv();
    g.Rotation = std::atan(b) * 180 / std::numbers::pi;
    // The stretch seen whole across: below both edges' highest points, above their lowest.
    const double bottom = image.height - 1.0;
    g.Y_debut = std::max(g.On_roll({e.Gauche.X(0), 0}).y, g.On_roll({e.Right.X(0), 0}).y);
    g.Y_end = std::min(g.On_roll({e.Gauche.X(bottom), bottom}).y,
                       g.On_roll({e.Right.X(bottom), bottom}).y);
    // The book's ends, where the image shows them: the median of the points found on each.
    auto median_y = [&](const std::vector<cv::Point2d> &points) -> std::optional<double> {
        if (points.size() < 3)
            return std::nullopt;
        std::vector<double> ys;
        for (const cv::Point2d &p : points)
            ys.push_back(g.On_roll(p).y);
        std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
        return ys[ys.size() / 2];
    };
    g.Book_start = median_y(e.Start);
    if (g.Book_start)
        g.Y_debut = std::max(g.Y_debut, *g.Book_start);
    if (const auto fin = median_y(e.End))
        g.Y_end = std::min(g.Y_end, *fin);
    return g;
}

void Correct_geometry(Book_geometry &g, double echelle, double offset, double longueur) {
    const cv::Matx33d c(echelle, 0, offset, 0, echelle * longueur, 0, 0, 0, 1);
    g.To_roll = c * g.To_roll;
    g.To_image = g.To_roll.inv();
    g.Y_debut *= echelle * longueur;
    g.Y_end *= echelle * longueur;
    if (g.Book_start)
        *g.Book_start *= echelle * longueur;
}

void Turn_geometry(Book_geometry &g, double largeur) {
    const cv::Matx33d flip(-1, 0, largeur, 0, 1, 0, 0, 0, 1);
    g.To_roll = flip * g.To_roll;
    g.To_image = g.To_roll.inv();
}

} // namespace tamvik
