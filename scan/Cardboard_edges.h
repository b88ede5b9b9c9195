// The cardboard's two long edges in an image, as straight lines fitted through points found
// row after row (torn stretches left out), and the book's first edge when the image shows it.
#pragma once

#include "scan/Book_image.h"

#include <array>
#include <optional>
#include <vector>

namespace tamvik {

// x = A + B * y in full-resolution pixels: the book runs down the image.
struct Edge_line {
    double A = 0, B = 0;
    double X(double y) const { return A + B * y; }
};

struct Cardboard_edges {
    Edge_line Gauche, Right;      // the roll border (track 0's side) and the other edge
    double Y_haut = 0, Y_bas = 0; // the rows between which both edges were found
    int Points = 0;               // rows whose edges made the lines
    int Torn_rows = 0;            // rows left out: the edge torn or hidden there
    // Points on the book's first and last edges (across the cardboard), when the image
    // shows backing above or below it.
    std::vector<cv::Point2d> Start, End;
};

// Finds the edges and the book's ends; none, with the reason in `message`, when too few rows
// show both edges or most rows no straight edge.
std::optional<Cardboard_edges> Find_cardboard_edges(const Book_image &image, std::string &message);

// The edges through four points the user set on them, in pixels: on the border's edge and
// on the other edge at one place, then on the other edge and on the border's edge further
// down. For an image whose backing does not show beyond the edges.
Cardboard_edges Edges_from_corners(const std::array<cv::Point2d, 4> &corners);

// Adds the points of the book's first and last edges that the image shows, between the long
// edges found or set. Called by Find_cardboard_edges, and after Edges_from_corners.
void Find_book_ends(const Book_image &image, Cardboard_edges &edges);

} // namespace tamvik
