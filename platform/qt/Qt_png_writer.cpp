#include "platform/qt/Qt_png_writer.h"

#include "platform/qt/Qt_surface.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace tamvik {

bool Write_png(int width, int height, const std::function<void(Surface &)> &paint,
               const std::string &path, std::string &message) {
    if (width <= 0 || height <= 0) {
        message = "Nothing to draw: the picture would be empty";
        return false;
    }
    // Three bytes a pixel: the five strips joined at a high zoom make a wide picture.
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) {
        message = "Not enough memory for a picture of " + QString::number(width).toStdString() +
                  " x " + QString::number(height).toStdString() + " pixels";
        return false;
    }
    {
        QPainter painter(&image);
        Qt_surface surface(painter, width, height);
        paint(surface);
    }
    QImageWriter writer(QString::fromStdString(path), "png");
    if (!writer.write(image)) {
        message = "Cannot write " + path + ": " + writer.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace tamvik
