// Printed pages drawn in millimetres from each page's top left corner, and the writer that
// makes a document of them (a PDF): the printable roll is painted through these.
#pragma once

#include "platform/Surface.h"

#include <functional>
#include <string>
#include <string_view>

namespace tamvik {

class Page_surface {
  public:
    virtual ~Page_surface() = default;
    // A straight line `width` mm thick.
    virtual void Line(double x1, double y1, double x2, double y2, double width, Colour colour,
                      Line_style style) = 0;
    // The area between two opposite corners, filled, with no outline.
    virtual void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // One line of text in points, its baseline starting at (x, y).
    virtual void Text(double x, double y, double points, std::string_view text) = 0;
};

class Page_writer {
  public:
    virtual ~Page_writer() = default;
    // Writes `pages` pages of width x height mm to `path`, page i painted by paint(i, page).
    // False, with what went wrong in `message`, when the file cannot be written.
    virtual bool Write(const std::string &path, double width, double height, int pages,
                       const std::function<void(int, Page_surface &)> &paint,
                       std::string &message) = 0;
};

} // namespace tamvik
