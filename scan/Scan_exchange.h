// What the window and tamvik-cli-scan pass each other: the scales by name, the corners a
// user set on an image in the text --corners takes, and the places of a book worth a look
// in the file --marks writes. Plain C++ without OpenCV, so the window reads them without loading
// it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// Four points the user set on the cardboard's edges in one image, in pixels (x, y four
// times): on the border's edge and the other edge at one place, then on the other edge and
// the border's edge further down. They stand for the edges where the backing does not show.
struct Image_corners {
    size_t Image = 0; // index in the images given
    std::array<double, 8> Pixels{};
};

// "N:X1,Y1,X2,Y2,X3,Y3,X4,Y4", N counting the images from 1. Written by the window.
std::string Corners_text(const Image_corners &corners);
// The corners that text gives; none for any other text. Read by tamvik-cli scan.
std::optional<Image_corners> Corners_of(std::string_view text);

// The names of every scale a book may be on, as the window lists them and --scale takes
// them: the built-in ones, then the personal files of `Instruments_folder`.
std::vector<std::string> Scan_scale_names(const std::string &Instruments_folder);

// A place on the book worth a look: a damaged hole or a patch of backing on no track.
struct Scan_place {
    bool Damaged = false; // a damaged hole; else a patch on no track
    double Ms = 0;        // its place along the book as a time of the MIDI file written
    double X = 0;         // mm across the book from its border
    int Piste = -1;       // the damaged hole's track (0 the first); -1 for a patch
    friend bool operator==(const Scan_place &, const Scan_place &) = default;
};

struct Scan_places {
    std::string Echelle; // the scale the book was read on
    std::vector<Scan_place> Places;
};

// The file's text: "scale NAME", then one line a place, "damaged MS X TRACK" (TRACK from
// 1) or "off-track MS X", numbers with a point. Written by tamvik-cli scan --marks.
std::string Scan_places_text(const Scan_places &places);
// The places of that text; none, with the line that is wrong in `why`, for any other text.
// Read by the window once the scan has ended.
std::optional<Scan_places> Read_scan_places(std::string_view text, std::string &why);

} // namespace tamvik
