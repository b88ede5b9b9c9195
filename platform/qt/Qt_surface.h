// The drawing surface over a QPainter: a widget being painted or a QImage. One drawing
// unit is one pixel; nothing is antialiased, so the roll stays sharp.
#pragma once

#include "platform/Surface.h"

class QPainter;

namespace tamvik {

class Qt_surface : public Surface {
  public:
    // Paints through `painter` onto a device of the given size; the painter stays the caller's.
    Qt_surface(QPainter &painter, int width, int height);

    void Clear(Colour background) override;
    int Height() const override { return Height_; }
    void Set_line_style(Line_style style) override { Style = style; }
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) override;
    void Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) override;

  private:
    QPainter &Painter;
    int Width_;
    int Height_;
    Line_style Style = Line_style::Solid;
};

} // namespace tamvik
