/*
 * Shows a reduced copy of an image, fitted to the widget, and lets the mouse place up to four
 * corners on it. The corners are kept in pixels of the full image, so neither the reduction nor a
 * resized window changes them. Image_area gives the rectangle that Widget_point and Image_pixel
 * convert through, one for drawing, the other for the mouse. A press takes or adds a corner and
 * stores its index in Dragged_, moves rewrite that corner, and the release lets it go.
 */
#include "app/Corner_picker.h"

#include "app/Ui_text.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tamvik {

namespace {

// The image is decoded no larger than this on its long side, more than the window shows: a
// corner is set within a few pixels of a photo, and the scan's fit of the tracks to the holes
// takes out what is left of the error across.
constexpr int Shown_side_max = 2000;
// Images larger than this are not decoded for showing (Qt's own bound is 256 MB).
constexpr qint64 Shown_pixels_max = 200'000'000;
// A press this close to a corner (widget pixels) takes it.
constexpr double Reach = 10;
constexpr QColor Corner_colour{0, 200, 255};

} // namespace

// Sorts by y, then orders each pair by x. (900,1400), (100,100), (120,1500), (880,90) become
// (100,100), (880,90), (900,1400), (120,1500). Corners past the fourth are ignored; missing ones
// count as (0,0) and are sorted with the rest.
std::array<QPointF, 4> Scan_order(const std::vector<QPointF> &corners) {
    std::array<QPointF, 4> c{};
    std::copy_n(corners.begin(), std::min<size_t>(4, corners.size()), c.begin());
    std::sort(c.begin(), c.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    if (c[0].x() > c[1].x())
        std::swap(c[0], c[1]);
    // The bottom pair goes the other way, larger x first, so that the four points run round the
    // outline instead of crossing it.
    if (c[3].x() > c[2].x())
        std::swap(c[2], c[3]);
    return c;
}

Corner_picker::Corner_picker(QWidget *parent) : QWidget(parent) {
    setMinimumSize(240, 320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(false);
}

// The old image is dropped first, so a failure leaves none shown. Corners_changed is not run here,
// as the corners come from the caller.
bool Corner_picker::Show_image(const QString &path, std::vector<QPointF> corners, QString &why) {
    Shown_ = {};
    Corners_ = std::move(corners);
    Dragged_ = -1;
    update();
    QImageReader reader(path);
    reader.setAutoTransform(true); // as the scan reads it: a photo's orientation applied
    // Asked for before decoding, so that an image that is too large is refused before memory is
    // spent on its pixels.
    QSize size = reader.size();
    if (!size.isValid()) {
        why = QString::fromUtf8(Fill(Tr("%1 cannot be shown: %2"), path.toStdString(),
                                     reader.errorString().toStdString()));
        return false;
    }
    // Widened before the product: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (qint64(size.width()) * size.height() > Shown_pixels_max) {
        why = QString::fromUtf8(
            Fill(Tr("%1 is too large to be shown here: its corners can be given to tamvik-cli "
                    "scan --corners"),
                 path.toStdString()));
        return false;
    }
    // The quarter turns, mirrored or not, all contain this bit. The reader's size is the one
    // before the turn, so a 4000 x 3000 photo turned upright has a Full_size_ of 3000 x 4000.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    // 4000 x 3000 is decoded at 2000 x 1500. The bound keeps a small image, say 800 x 600, from
    // being enlarged.
    reader.setScaledSize(
        size.scaled(Shown_side_max, Shown_side_max, Qt::KeepAspectRatio).boundedTo(size));
    QImage image = reader.read();
    if (image.isNull()) {
        why = QString::fromUtf8(Fill(Tr("%1 cannot be shown: %2"), path.toStdString(),
                                     reader.errorString().toStdString()));
        return false;
    }
    Shown_ = std::move(image);
    Full_size_ = turned ? QSizeF(size.height(), size.width()) : QSizeF(size);
    update();
    return true;
}

void Corner_picker::Clear_image() {
    Shown_ = {};
    Corners_.clear();
    Dragged_ = -1;
    update();
}

void Corner_picker::Clear_corners() {
    Corners_.clear();
    Dragged_ = -1;
    update();
    if (Corners_changed)
        Corners_changed();
}

// Centres the image: one of 3000 x 4000 in a widget of 300 x 600 fills 300 x 400, with 100 left
// free above and below. Empty without an image, which both conversions test before they divide.
QRectF Corner_picker::Image_area() const {
    if (Shown_.isNull())
        return {};
    const QSizeF fitted = Full_size_.scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                  fitted);
}

// In that same widget, pixel (1500,2000) is shown at (150,300): 100 for the margin, then 2000 *
// 400 / 4000.
QPointF Corner_picker::Widget_point(QPointF pixel) const {
    const QRectF area = Image_area();
    if (area.isEmpty())
        return {};
    return area.topLeft() + QPointF(pixel.x() * area.width() / Full_size_.width(),
                                    pixel.y() * area.height() / Full_size_.height());
}

std::optional<QPointF> Corner_picker::Image_pixel(QPointF point) const {
    const QRectF area = Image_area();
    if (area.isEmpty() || !area.contains(point))
        return std::nullopt;
    return QPointF((point.x() - area.left()) * Full_size_.width() / area.width(),
                   (point.y() - area.top()) * Full_size_.height() / area.height());
}

// Compares squared distances, so a corner 6 across and 8 down is just within reach (36 + 64 =
// 100). When two are in reach, the one set first is taken.
int Corner_picker::Corner_near(QPointF point) const {
    for (size_t i = 0; i < Corners_.size(); ++i) {
        const QPointF d = Widget_point(Corners_[i]) - point;
        if (d.x() * d.x() + d.y() * d.y() <= Reach * Reach)
            return static_cast<int>(i);
    }
    return -1;
}

void Corner_picker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (Shown_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(Image_area(), Shown_);
    if (Corners_.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Corner_colour, 2));
    // The outline once all four are set, in the order the scan takes them; numbered so.
    std::vector<QPointF> shown = Corners_;
    // Only the drawn copy is reordered. Corners_ keeps the order of setting, so the index in
    // Dragged_ stays right, though the numbers shown may change when the fourth corner is set.
    if (Corners_.size() == 4) {
        const std::array<QPointF, 4> ordered = Scan_order(Corners_);
        shown.assign(ordered.begin(), ordered.end());
        QPainterPath outline(Widget_point(shown[0]));
        for (size_t i = 1; i < 4; ++i)
            outline.lineTo(Widget_point(shown[i]));
        outline.closeSubpath();
        painter.drawPath(outline);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QPointF at = Widget_point(shown[i]);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 6, 6);
        painter.drawText(at + QPointF(8, -8), QString::number(i + 1));
    }
}

void Corner_picker::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Tried before the limit of four, so that corners can still be moved when all are set.
    Dragged_ = Corner_near(event->position());
    if (Dragged_ >= 0 || Corners_.size() >= 4)
        return;
    if (const std::optional<QPointF> pixel = Image_pixel(event->position())) {
        Corners_.push_back(*pixel);
        // The new corner is held at once, so the same press can drag it into place before the
        // release.
        Dragged_ = static_cast<int>(Corners_.size()) - 1;
        update();
        if (Corners_changed)
            Corners_changed();
    }
}

void Corner_picker::mouseMoveEvent(QMouseEvent *event) {
    if (Dragged_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept on the image: a corner dragged past its edge stays on the edge.
    const QRectF area = Image_area();
    // Held just inside the right and bottom edges, because the edge itself would convert to the
    // full width or height, one past the last pixel.
    const QPointF inside(std::clamp(event->position().x(), area.left(), area.right() - 0.001),
                         std::clamp(event->position().y(), area.top(), area.bottom() - 0.001));
    if (const std::optional<QPointF> pixel = Image_pixel(inside)) {
        Corners_[static_cast<size_t>(Dragged_)] = *pixel;
        update();
        if (Corners_changed)
            Corners_changed();
    }
}

void Corner_picker::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Dragged_ = -1;
}

} // namespace tamvik
