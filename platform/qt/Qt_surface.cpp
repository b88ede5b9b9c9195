/*
 * Turns drawing calls in pixels into QPainter calls. Each call passes or sets the colours it
 * needs, so of this class's settings only the line style carries over between calls, and it
 * affects Line alone: outlines are solid.
 */
#include "platform/qt/Qt_surface.h"

#include <QPainter>

#include <algorithm>

namespace tamvik {

namespace {

QColor To_qt(Colour c) {
    return QColor(c.Red, c.Green, c.Blue);
}

// The rectangle between two opposite corners, whatever their order.
QRectF Between(double x1, double y1, double x2, double y2) {
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                  QPointF(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

Qt_surface::Qt_surface(QPainter &painter, int width, int height)
    : Painter(painter), Width_(width), Height_(height) {
    Painter.setRenderHint(QPainter::Antialiasing, false);
}

void Qt_surface::Clear(Colour background) {
    Painter.fillRect(QRect(0, 0, Width_, Height_), To_qt(background));
}

void Qt_surface::Line(double x1, double y1, double x2, double y2, Colour colour) {
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide whatever scale the painter has.
    QPen pen(To_qt(colour), 0, Style == Line_style::Dotted ? Qt::DotLine : Qt::SolidLine);
    Painter.setPen(pen);
    Painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Qt_surface::Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) {
    Painter.fillRect(Between(x1, y1, x2, y2), To_qt(colour));
}

void Qt_surface::Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) {
    Painter.setPen(QPen(To_qt(colour), 0, Qt::SolidLine));
    // A brush left on the painter would otherwise fill the inside of the rectangle.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(Between(x1, y1, x2, y2));
}

} // namespace tamvik
