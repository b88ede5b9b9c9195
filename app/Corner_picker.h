// The image of a book shown whole in the scan window, on which the user sets the four corners
// of the cardboard of a photo whose backing does not show: a click sets the next corner, a
// corner dragged moves, and the corners are drawn joined, numbered in the scan's order.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tamvik {

// Four corners in the scan's order, the book running down the image: top left, top right,
// bottom right, bottom left (the two highest are the top ones, each pair taken by x).
std::array<QPointF, 4> Scan_order(const std::vector<QPointF> &corners);

class Corner_picker : public QWidget {
  public:
    explicit Corner_picker(QWidget *parent = nullptr);

    // Shows the image at `path`, decoded small, with `corners` in its full-resolution pixels;
    // false with the reason in `why` when it cannot be shown (the corners are then kept).
    bool Show_image(const QString &path, std::vector<QPointF> corners, QString &why);
    // Shows no image.
    void Clear_image();
    bool Has_image() const { return !Shown_.isNull(); }

    // The corners set so far (none to four), in the image's full-resolution pixels, in the
    // order they were set.
    const std::vector<QPointF> &Corners() const { return Corners_; }
    void Clear_corners();
    // Run after every change of the corners by the mouse or Clear_corners.
    std::function<void()> Corners_changed;

    // Where a pixel of the full image is shown in this widget, and the pixel shown at a
    // point of the widget (none outside the image).
    QPointF Widget_point(QPointF pixel) const;
    std::optional<QPointF> Image_pixel(QPointF point) const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    // The widget's rectangle the image fills, its proportions kept.
    QRectF Image_area() const;
    // The corner shown within reach of `point`, or -1.
    int Corner_near(QPointF point) const;

    QImage Shown_;     // decoded small
    QSizeF Full_size_; // the image's own pixels
    std::vector<QPointF> Corners_;
    int Dragged_ = -1;
};

} // namespace tamvik
