#include "platform/qt/Qt_png_writer.h"

#include "platform/qt/Qt_surface.h"

#include "common/Atomic_file.h"

#include <QBuffer>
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
    // 300 MB of pixels at most, whatever the length of the piece.
    constexpr double Pixels_max = 100'000'000;
    if (static_cast<double>(width) * height > Pixels_max) {
        message = "The picture would be " + QString::number(width).toStdString() + " x " +
                  QString::number(height).toStdString() + " pixels, more than the " +
                  QString::number(Pixels_max, 'f', 0).toStdString() + " pixels a picture may have";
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
    // Encoded into memory, then written whole: a full disk leaves the previous file as it was.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        message = "Cannot write " + path + ": " + writer.errorString().toStdString();
        return false;
    }
    message = Write_file_atomically(
        path, std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
    return message.empty();
}

} // namespace tamvik
