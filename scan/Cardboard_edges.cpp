#include "scan/Cardboard_edges.h"

#include "common/Translation.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tamvik {

namespace {

// Where the grey level crosses the cardboard's threshold on the segment from `outside` (on
// the backing) to `dedans` (on the cardboard), averaged over `thickness` pixels across the
// segment; none when it never does.
std::optional<cv::Point2d> Crossing(const Book_image &image, cv::Point2d outside,
                                    cv::Point2d dedans, double thickness) {
    const cv::Point2d d = dedans - outside;
    const double length = std::hypot(d.x, d.y);
    if (length < 1)
        return std::nullopt;
    const cv::Point2d u = d / length, n(-u.y, u.x);
    const int steps = static_cast<int>(length * 2);
    const int across = std::max(1, static_cast<int>(thickness));
    double previous = 0;
    for (int i = 0; i <= steps; ++i) {
        const cv::Point2d p = outside + u * (i * 0.5);
        double sum = 0;
        for (int k = 0; k < across; ++k)
            sum += Grey_at(image.Grey, p.x + n.x * (k - (across - 1) / 2.0),
                           p.y + n.y * (k - (across - 1) / 2.0));
        const double e = sum / across - image.Threshold(p.x, p.y);
        const double carton = image.Dark_holes() ? e : -e; // above 0 on the cardboard
        if (carton >= 0) {
            if (i == 0)
                return std::nullopt; // already on the cardboard: no edge on this segment
            const double f = previous / (previous - carton);
            return outside + u * ((i - 1 + f) * 0.5);
        }
        previous = carton;
    }
    return std::nullopt;
}

// Least squares x = A + B y through the points `in` marks.
Edge_line Least_squares(const std::vector<cv::Point2d> &points, const std::vector<bool> &in) {
    double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (in[i]) {
            n += 1;
            sy += points[i].y;
            sx += points[i].x;
            syy += points[i].y * points[i].y;
            sxy += points[i].x * points[i].y;
        }
    Edge_line line;
    const double det = n * syy - sy * sy;
    if (n < 2 || det == 0)
        return line;
    line.B = (n * sxy - sy * sx) / det;
    line.A = (sx - line.B * sy) / n;
    return line;
}

// The line most points lie on within `tolerance` pixels: of the lines through pairs of points
// half the list apart, the one with the most points near it, fitted again through those. A
// torn stretch, or the rows where the book's end crosses, may be many points off the line
// at one end of it, which would tilt a plain fit.
Edge_line Fit_line(const std::vector<cv::Point2d> &points, double tolerance, int &kept) {
    const size_t n = points.size(), half = n / 2, step = std::max<size_t>(1, half / 100);
    std::vector<bool> in(n, false), best(n, true);
    size_t most = 0;
    for (size_t i = 0; i < half; i += step) {
        const cv::Point2d &p = points[i], &q = points[i + half];
        if (q.y == p.y)
            continue;
        Edge_line line;
        line.B = (q.x - p.x) / (q.y - p.y);
        line.A = p.x - line.B * p.y;
        size_t count = 0;
        for (size_t k = 0; k < n; ++k)
            count += (in[k] = std::abs(points[k].x - line.X(points[k].y)) <= tolerance);
        if (count > most) {
            most = count;
            best = in;
        }
    }
    Edge_line line = Least_squares(points, best);
    for (size_t k = 0; k < n; ++k)
        best[k] = std::abs(points[k].x - line.X(points[k].y)) <= tolerance;
    line = Least_squares(points, best);
    kept = static_cast<int>(std::count(best.begin(), best.end(), true));
    return line;
}

// The small image's cardboard, specks of noise taken out.
cv::Mat Cardboard_mask(const Book_image &image) {
    cv::Mat carton = image.Dark_holes() ? image.Small > image.Small_threshold
                                        : image.Small <= image.Small_threshold;
    cv::morphologyEx(carton, carton, cv::MORPH_OPEN, cv::Mat::ones(3, 3, CV_8U));
    return carton;
}

std::string Edges_not_found(const Book_image &image) {
    return Fill(Tr("%1: the cardboard's edges cannot be found (the image must show the backing "
                   "beyond both edges of the book, or the corners be set on them)"),
                image.Path);
}

} // namespace

Cardboard_edges Edges_from_corners(const std::array<cv::Point2d, 4> &c) {
    auto through = [](cv::Point2d p, cv::Point2d q) {
        Edge_line line;
        line.B = q.y != p.y ? (q.x - p.x) / (q.y - p.y) : 0;
        line.A = p.x - line.B * p.y;
        return line;
    };
    Cardboard_edges edges;
    edges.Gauche = through(c[0], c[3]);
    edges.Right = through(c[1], c[2]);
    edges.Y_haut = std::min(c[0].y, c[1].y);
    edges.Y_bas = std::max(c[2].y, c[3].y);
    return edges;
}

void Find_book_ends(const Book_image &image, Cardboard_edges &edges) {
    const cv::Mat &petite = image.Small;
    const cv::Mat carton = Cardboard_mask(image);
    const double r = image.Reduction;
    const double ym = (edges.Y_haut + edges.Y_bas) / 2;
    auto on_cardboard = [&](int y, int c) {
        return y >= 0 && y < petite.rows && carton.at<uint8_t>(y, c);
    };
    for (int k = 1; k < 16; ++k) {
        const double x = edges.Gauche.X(ym) + (edges.Right.X(ym) - edges.Gauche.X(ym)) * k / 16.0;
        const int c = std::clamp(static_cast<int>(x / r), 0, petite.cols - 1);
        for (const int step : {1, -1}) {
            int y = step > 0 ? 0 : petite.rows - 1;
            while (
                y >= 0 && y < petite.rows &&
                !(on_cardboard(y, c) && on_cardboard(y + step, c) && on_cardboard(y + 2 * step, c)))
                y += step;
            const bool inside =
                step > 0 ? y >= 2 && y + 3 < petite.rows : y < petite.rows - 2 && y >= 3;
            if (inside)
                if (const auto p = Crossing(image, {x, (y - 2 * step + 0.5) * r},
                                            {x, (y + 2 * step + 0.5) * r}, r))
                    // Between the edges there: not where a turned book's edge crosses the column.
                    if (p->x > edges.Gauche.X(p->y) + 2 * r && p->x < edges.Right.X(p->y) - 2 * r)
                        (step > 0 ? edges.Start : edges.End).push_back(*p);
        }
    }
}

std::optional<Cardboard_edges> Find_cardboard_edges(const Book_image &image, std::string &message) {
    const cv::Mat &petite = image.Small;
    const cv::Mat carton = Cardboard_mask(image);
    const double r = image.Reduction;
    const int run_min = std::max(3, petite.cols / 50);
    std::vector<cv::Point2d> left, right;
    for (int y = 0; y < petite.rows; ++y) {
        const uint8_t *row = carton.ptr<uint8_t>(y);
        int first = -1, last = -1;
        for (int x = 0; x < petite.cols;) {
            int end = x;
            while (end < petite.cols && row[end])
                ++end;
            if (end - x >= run_min) {
                if (first < 0)
                    first = x;
                last = end;
            }
            x = std::max(end, x) + 1;
        }
        if (first < 0 || last - first < petite.cols / 4 || first == 0 || last >= petite.cols)
            continue; // no cardboard across this row, or an edge beyond the image
        const double fy = (y + 0.5) * r;
        const auto g = Crossing(image, {(first - 2) * r, fy}, {(first + 2) * r, fy}, r);
        const auto d = Crossing(image, {(last + 2) * r, fy}, {(last - 2) * r, fy}, r);
        if (g && d) {
            left.push_back(*g);
            right.push_back(*d);
        }
    }
    if (left.size() < 10) {
        message = Edges_not_found(image);
        return std::nullopt;
    }
    Cardboard_edges edges;
    int kept_g = 0, kept_d = 0;
    // A pixel and a half, or a third of a small pixel: the noise of an edge found in a row.
    const double tolerance = std::max(1.5, 0.3 * r);
    edges.Gauche = Fit_line(left, tolerance, kept_g);
    edges.Right = Fit_line(right, tolerance, kept_d);
    edges.Points = static_cast<int>(left.size());
    edges.Torn_rows = edges.Points * 2 - kept_g - kept_d;
    if (kept_g * 2 < edges.Points || kept_d * 2 < edges.Points) {
        message = Edges_not_found(image); // no straight edge in most rows
        return std::nullopt;
    }
    edges.Y_haut = left.front().y;
    edges.Y_bas = left.back().y;
    Find_book_ends(image, edges);
    return edges;
}

} // namespace tamvik
