// A drawing surface of the roll view: one strip picture, a recording, or a window.
// Coordinates are drawing units (one unit one pixel), x to the right, y downwards.
#pragma once

#include <cstdint>

namespace tamvik {

struct Colour {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const Colour &, const Colour &) = default;
};

enum class Line_style : uint8_t { Solid, Dotted };

class Surface {
  public:
    virtual ~Surface() = default;
    // Fills the whole surface with its background colour; the line style stays.
    virtual void Clear(Colour background) = 0;
    // Height in drawing units: the roll's X = 0 lies on this bottom edge.
    virtual int Height() const = 0;
    // Style of the lines drawn from now on (rectangle outlines are always solid).
    virtual void Set_line_style(Line_style style) = 0;
    // A straight line between two points.
    virtual void Line(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // The area between two opposite corners, filled.
    virtual void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // The edges of the rectangle between two opposite corners.
    virtual void Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) = 0;
};

} // namespace tamvik
