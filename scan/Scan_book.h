// Reading a book back from its images: each image's cardboard, geometry and holes, the scale
// the holes fit, the images joined by the holes they share, and the notes the holes make.
// Plain C++ over OpenCV; the scan command calls it (the window runs that command as a child
// process), nothing else depends on it.
#pragma once

#include "scan/Book_scale.h"
#include "scan/Notes_of_holes.h"
#include "scan/Scan_exchange.h"

#include <span>
#include <string>
#include <vector>

namespace tamvik {

struct Scan_image_report {
    std::string Path;
    bool Lu = false;
    std::string Erreur;        // why the image was left out, when it was
    double Width_px = 0;       // the cardboard's width in pixels
    double Largeur = 0;        // and in mm, once fitted to the tracks
    double Dpi = 0;            // the pixels an inch of cardboard spans, once fitted
    double Rotation = 0;       // degrees
    double Perspective = 0;    // how much narrower the cardboard looks at the foot (0: flat)
    double Start = 0, End = 0; // mm of the book it shows whole
    int Holes = 0;             // holes found on its tracks
    int Torn_rows = 0;         // rows where an edge was torn or hidden
    bool Book_start = false;   // it shows the book's first edge
    bool Turn = false;         // the book lies face down: its border on the image's right
    int Common = 0;            // hole ends shared with the image before
    bool Place = true;         // false: it shared too few hole ends and follows end to end
};

// A mark on the book worth a look: a patch of backing on no track, or a damaged hole.
struct Scan_mark {
    size_t Image = 0;    // index in the images given
    double X = 0, Y = 0; // mm across and along the book
    int Piste = -1;      // the damaged hole's track; -1 for a patch on no track
};

struct Scan_result {
    bool Ok = false;
    std::string Message;      // why nothing could be read
    std::string Echelle;      // the scale the notes are on
    bool Scale_found = false; // chosen among the candidates by the holes
    double Part_on_track = 0; // of the patches, on a track of that scale
    double Vitcarton = 0;
    std::vector<Scan_image_report> Images;
    int Holes = 0; // holes on the book, bridges apart
    std::vector<Scan_note> Notes;
    std::vector<Scan_mark> Off_track, Damaged_holes;
};

// Reads the images, in the order given, as overlapping stretches of one book. With one
// candidate its scale is used; with more, the one the holes fit best. An image that cannot be
// read is reported and left out. Called by tamvik-cli scan, which the window runs.
Scan_result Scan_book(const std::vector<std::string> &images,
                      std::span<const Book_scale> candidates,
                      std::span<const Image_corners> coins = {});

} // namespace tamvik
