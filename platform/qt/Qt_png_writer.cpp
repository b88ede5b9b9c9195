#include "platform/qt/Qt_png_writer.h"

#include "platform/qt/Qt_surface.h"

#include "common/Atomic_file.h"
#include "common/Translation.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace tamvik {

bool Write_png(int width, int height, const std::function<void(Surface &)> &paint,
               const std::string &path, std::string &message) {
    if (width <= 0 || height <= 0) {
        message = Tr("Nothing to draw: the picture would be empty");
        return false;
    }
    // 300 MB of pixels at most, whatever the length of the piece.
    constexpr double Pixels_max = 100'000'000;
    if (static_cast<double>(width) * height > Pixels_max) {
        message = Fill(Tr("The picture would be %1 x %2 pixels, more than the %3 pixels a "
                          "picture may have"),
                       QString::number(width).toStdString(), QString::number(height).toStdString(),
                       QString::number(Pixels_max, 'f', 0).toStdString());
        return false;
    }
    // Three bytes a pixel: the five strips joined at a high zoom make a wide picture.
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) {
        message = Fill(Tr("Not enough memory for a picture of %1 x %2 pixels"),
                       QString::number(width).toStdString(), QString::number(height).toStdString());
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
        message = Fill(Tr("Cannot write %1: %2"), path, writer.errorString().toStdString());
        return false;
    }
    message = Write_file_atomically(
        path, std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
    return message.empty();
}

} // namespace tamvik
