#include "scan/Scan_book.h"

#include "common/Translation.h"
#include "scan/Book_geometry.h"
#include "scan/Book_image.h"
#include "scan/Cardboard_edges.h"
#include "scan/Hole_blobs.h"
#include "scan/Join_images.h"
#include "scan/Track_fit.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace tamvik {

namespace {

// An image whose cardboard narrows by more than this along it is a photo taken at an angle.
constexpr double Perspective_photo = 0.01;
// Of an image's patches (when it shows this many), the part that must lie on the tracks for
// its edges to be believed.
constexpr size_t Patches_min = 8;
constexpr double Part_on_track_min = 0.5;

// Whether the patches lie on some candidate's tracks better mirrored across: more of them,
// or as many but nearer the axes' places from the border (a scale's mirror image can fit its
// own tracks shifted by a millimetre or two).
bool Fits_mirrored(const std::vector<Hole_blob> &patches, double largeur,
                   std::span<const Book_scale> candidates) {
    std::vector<Hole_blob> mirrored = patches;
    for (Hole_blob &b : mirrored)
        b.X = largeur - b.X;
    Track_fit straight, turned;
    for (const Book_scale &scale : candidates) {
        const Track_fit s = Fit_tracks(patches, largeur, scale),
                        t = Fit_tracks(mirrored, largeur, scale);
        if (s.Part() > straight.Part())
            straight = s;
        if (t.Part() > turned.Part())
            turned = t;
    }
    if (std::abs(turned.Part() - straight.Part()) > 0.05)
        return turned.Part() > straight.Part();
    return std::abs(turned.Offset) + 0.5 < std::abs(straight.Offset);
}

// What is kept of an image once read: its geometry and patches (the pixels are let go).
struct Image_read {
    size_t Index = 0;
    Book_geometry Geometry;
    std::vector<Hole_blob> Patches;
};

// One image's holes read along the tracks of `scale`, its geometry (made for a cardboard W0
// wide) fitted to them first: to the patches (or `global`, the fit of all images, for an
// image with too few), then to the holes' centres, and for a photo its tilt across and its
// length along.
Image_holes Read_along_tracks(Image_read &read, const Book_image &image, const Book_scale &scale,
                              const Track_fit &global, double W0, Scan_image_report &report) {
    const double ratio = scale.Width / W0;
    const Track_fit own = Fit_tracks(read.Patches, W0, scale);
    const Track_fit &fit = own.On_track >= 8 ? own : global;
    Correct_geometry(read.Geometry, ratio / fit.Scale, -fit.Offset / fit.Scale);
    std::vector<Track_hole> found = Find_track_holes(image, read.Geometry, scale);
    // The holes' centres, measured at full resolution, set the width across and so the
    // length along far finer than the patches could.
    const Track_fit fine = Fit_centres(found, scale);
    Correct_geometry(read.Geometry, 1 / fine.Scale, -fine.Offset / fine.Scale);
    for (Track_hole &h : found) {
        h.Start /= fine.Scale;
        h.End /= fine.Scale;
        h.Centre = (h.Centre - fine.Offset) / fine.Scale;
    }
    if (std::abs(read.Geometry.Perspective) > Perspective_photo) {
        // A photo tilted across too: what lies further across lies further along than it
        // looks. Then its length along from its bridges (a flat scan's pixels are square).
        const double c = Fit_across_tilt(found, scale), W = scale.Width;
        for (Track_hole &h : found) {
            const double f = (1 + c * W / 2) / (1 + c * h.Centre);
            h.Start *= f;
            h.End *= f;
        }
        const double longueur = 1 / Fit_bridges(found, scale).value_or(1);
        Correct_geometry(read.Geometry, 1, 0, longueur);
        for (Track_hole &h : found) {
            h.Start *= longueur;
            h.End *= longueur;
        }
    }
    for (Hole_blob &b : read.Patches) {
        const cv::Point2d p = read.Geometry.On_roll(b.Pixel);
        b.X = p.x;
        b.Y = p.y;
    }
    report.Holes = static_cast<int>(found.size());
    report.Dpi = 25.4 / read.Geometry.Mm_per_pixel();
    report.Largeur = read.Geometry.Width_px * read.Geometry.Mm_per_pixel();
    return {std::move(found), read.Geometry.Y_debut, read.Geometry.Y_end};
}

// The patches further than this from every track's axis lie on no track.
constexpr double Off_track_gap = 1.0;

// The patches on no track, each from the image that owns its stretch of the book (up to the
// middle of its overlaps), at their place on the book.
std::vector<Scan_mark> Off_track_patches(const std::vector<Image_read> &reads,
                                         const std::vector<Image_holes> &holes,
                                         const std::vector<double> &offsets,
                                         const Book_scale &scale) {
    std::vector<Scan_mark> marks;
    const Track_fit identity;
    for (size_t k = 0; k < reads.size(); ++k) {
        const double lo =
            k > 0 ? (holes[k - 1].Y_end + offsets[k - 1] + holes[k].Y_debut + offsets[k]) / 2
                  : -1e300;
        const double hi =
            k + 1 < reads.size()
                ? (holes[k].Y_end + offsets[k] + holes[k + 1].Y_debut + offsets[k + 1]) / 2
                : 1e300;
        for (const Hole_blob &b : reads[k].Patches) {
            const double y = b.Y + offsets[k];
            double gap = 0;
            if (y >= lo && y < hi && Nearest_track(scale, identity, b.X, gap) >= 0 &&
                gap > Off_track_gap)
                marks.push_back({reads[k].Index, b.X, y, -1});
        }
    }
    return marks;
}

} // namespace

Scan_result Scan_book(const std::vector<std::string> &paths, std::span<const Book_scale> candidates,
                      std::span<const Image_corners> coins) {
    // The corners the user set on an image, if any, and the middle of them, on the cardboard.
    auto corners_of = [&](size_t i) -> std::optional<std::array<cv::Point2d, 4>> {
        for (const Image_corners &c : coins)
            if (c.Image == i)
                return std::array<cv::Point2d, 4>{
                    cv::Point2d(c.Pixels[0], c.Pixels[1]), cv::Point2d(c.Pixels[2], c.Pixels[3]),
                    cv::Point2d(c.Pixels[4], c.Pixels[5]), cv::Point2d(c.Pixels[6], c.Pixels[7])};
        return std::nullopt;
    };
    auto middle_of = [&](size_t i) -> std::optional<cv::Point2d> {
        if (const auto c = corners_of(i))
            return ((*c)[0] + (*c)[1] + (*c)[2] + (*c)[3]) / 4;
        return std::nullopt;
    };
    Scan_result result;
    if (candidates.empty() || paths.empty()) {
        result.Message = candidates.empty() ? Tr("no scale to read the book with")
                                            : Tr("no image of the book given");
        return result;
    }
    const double W0 = candidates.front().Width;
    std::vector<Image_read> reads;
    std::vector<Image_holes> holes; // of each image read, in order
    // The cardboard and its patches in every image; with one scale, its holes at once.
    std::vector<Hole_blob> all_patches;
    // The first look at image i; its report goes to result.Images whatever comes of it.
    auto first_look = [&](size_t i, Scan_image_report &report) {
        std::string message;
        const std::optional<Book_image> image = Read_book_image(paths[i], message, middle_of(i));
        std::optional<Cardboard_edges> edges;
        if (image && corners_of(i)) {
            edges = Edges_from_corners(*corners_of(i));
            Find_book_ends(*image, *edges);
        } else if (image) {
            edges = Find_cardboard_edges(*image, message);
        }
        if (!edges) {
            report.Erreur = message;
            result.Images.push_back(report);
            return;
        }
        Image_read read{i, Geometry_of(*edges, image->Grey.size(), W0), {}};
        if (!(read.Geometry.Width_px >= 8) || !std::isfinite(read.Geometry.Mm_per_pixel())) {
            report.Erreur =
                Fill(corners_of(i) ? Tr("%1: the cardboard's edges set are no book's (too close "
                                        "together)")
                                   : Tr("%1: the cardboard's edges found are no book's (too "
                                        "close together)"),
                     paths[i]);
            result.Images.push_back(report);
            return;
        }
        read.Patches = Find_hole_blobs(*image, read.Geometry, W0);
        // A book scanned face down has its border on the other side: its patches fit the
        // tracks far better mirrored.
        if (Fits_mirrored(read.Patches, W0, candidates)) {
            Turn_geometry(read.Geometry, W0);
            for (Hole_blob &b : read.Patches)
                b.X = W0 - b.X;
            report.Turn = true;
        }
        // Patches that lie on no scale's tracks: the edges found are not the book's.
        double part = 0;
        for (const Book_scale &scale : candidates)
            part = std::max(part, Fit_tracks(read.Patches, W0, scale).Part());
        if (read.Patches.size() >= Patches_min && part < Part_on_track_min) {
            report.Erreur = Fill(Tr("%1: %2 % of the patches seen lie on the scale's tracks: the "
                                    "cardboard's edges are not where they were found (set the "
                                    "corners on them)"),
                                 paths[i], std::to_string(static_cast<int>(part * 100)));
            result.Images.push_back(report);
            return;
        }
        report.Lu = true;
        report.Width_px = read.Geometry.Width_px;
        report.Rotation = read.Geometry.Rotation;
        report.Perspective = read.Geometry.Perspective;
        report.Torn_rows = edges->Torn_rows;
        report.Book_start = read.Geometry.Book_start.has_value();
        std::optional<Image_holes> own;
        if (candidates.size() == 1)
            own = Read_along_tracks(read, *image, candidates.front(),
                                    Fit_tracks(read.Patches, W0, candidates.front()), W0, report);
        // Kept only now, all of it read: what fails on the way leaves nothing half kept.
        all_patches.insert(all_patches.end(), read.Patches.begin(), read.Patches.end());
        result.Images.push_back(report);
        reads.push_back(std::move(read));
        if (own)
            holes.push_back(std::move(*own));
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        Scan_image_report report;
        report.Path = paths[i];
        try {
            first_look(i, report);
        } catch (const std::exception &e) { // OpenCV's, or no memory for its work
            report.Lu = false;
            report.Erreur = Fill(Tr("%1 cannot be read: %2"), paths[i], e.what());
            result.Images.push_back(report);
        }
    }
    if (reads.empty()) {
        result.Message = Tr("no image could be read");
        return result;
    }
    const size_t chosen = candidates.size() > 1 ? Best_scale(all_patches, W0, candidates) : 0;
    const Book_scale &scale = candidates[chosen];
    const Track_fit global = Fit_tracks(all_patches, W0, scale);
    result.Echelle = scale.Nom;
    result.Scale_found = candidates.size() > 1;
    result.Part_on_track = global.Part();
    result.Vitcarton = scale.Vitcarton;
    // With the scale found, each image decoded again to read its holes (one at a time, so
    // only one image's pixels are ever held).
    for (size_t k = 0; candidates.size() > 1 && k < reads.size(); ++k) {
        Scan_image_report &report = result.Images[reads[k].Index];
        std::string message;
        try {
            if (const std::optional<Book_image> image =
                    Read_book_image(paths[reads[k].Index], message, middle_of(reads[k].Index))) {
                holes.push_back(Read_along_tracks(reads[k], *image, scale, global, W0, report));
                continue;
            }
        } catch (const std::exception &e) {
            message = Fill(Tr("%1 cannot be read: %2"), paths[reads[k].Index], e.what());
        }
        // Changed since the first look, or failed: an image with no holes.
        report.Erreur = message;
        holes.push_back({{}, reads[k].Geometry.Y_debut, reads[k].Geometry.Y_end});
    }
    // The images end to end: the first from the book's first edge (or its own top), each
    // other one by the holes it shares with the one before.
    std::vector<double> offsets(reads.size());
    offsets[0] = -reads[0].Geometry.Book_start.value_or(reads[0].Geometry.Y_debut);
    for (size_t k = 1; k < reads.size(); ++k) {
        const Placement p = Place_after(holes[k - 1], holes[k]);
        Scan_image_report &report = result.Images[reads[k].Index];
        report.Common = p.Common;
        report.Place = p.Trouve;
        offsets[k] = offsets[k - 1] + (p.Trouve ? p.Offset : holes[k - 1].Y_end - holes[k].Y_debut);
    }
    for (size_t k = 0; k < reads.size(); ++k) {
        Scan_image_report &report = result.Images[reads[k].Index];
        report.Start = holes[k].Y_debut + offsets[k];
        report.End = holes[k].Y_end + offsets[k];
    }
    const std::vector<Track_hole> book = Join_images(holes, offsets);
    result.Holes = static_cast<int>(book.size());
    result.Notes = Notes_of_holes(book, scale);
    for (const Track_hole &h : book)
        if (h.Damaged)
            result.Damaged_holes.push_back({0, h.Centre, h.Start, h.Piste});
    result.Off_track = Off_track_patches(reads, holes, offsets, scale);
    for (Scan_mark &m : result.Damaged_holes)
        for (size_t k = 0; k < reads.size(); ++k)
            if (m.Y >= result.Images[reads[k].Index].Start)
                m.Image = reads[k].Index;
    result.Ok = true;
    return result;
}

} // namespace tamvik
