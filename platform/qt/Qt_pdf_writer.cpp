/*
 * Draws pages given in millimetres into a PDF held in memory, then hands the finished bytes to the
 * atomic file write. Write sets up the layout and the painter, then calls the paint callback once
 * per page with the same Pdf_page, which turns millimetres into device dots. A failure returns
 * false with its reason in message, which is empty after a success.
 */
#include "platform/qt/Qt_pdf_writer.h"

#include "common/Atomic_file.h"
#include "common/Translation.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tamvik {

namespace {

constexpr int Resolution_dpi = 1200;
// 1200 / 25.4 is about 47.24 dots per millimetre, so a 10 mm line is about 472 dots long.
constexpr double Units_per_mm = Resolution_dpi / 25.4;

// A page drawn in millimetres: the painter's own units are the writer's dots.
class Pdf_page : public Page_surface {
  public:
    explicit Pdf_page(QPainter &painter) : Painter_(painter) {}

    void Line(double x1, double y1, double x2, double y2, double width, Colour colour,
              Line_style style) override {
        // The pen width is in millimetres too: 0.2 becomes about 9.4 dots. The flat cap ends the
        // line exactly at its endpoints.
        QPen pen(QColor(colour.Red, colour.Green, colour.Blue), width * Units_per_mm,
                 style == Line_style::Dotted ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
        Painter_.setPen(pen);
        Painter_.drawLine(Point(x1, y1), Point(x2, y2));
    }
    void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) override {
        Painter_.fillRect(QRectF(Point(x1, y1), Point(x2, y2)).normalized(),
                          QColor(colour.Red, colour.Green, colour.Blue));
    }
    void Text(double x, double y, double points, std::string_view text) override {
        QFont font("DejaVu Sans");
        font.setPointSizeF(points);
        Painter_.setFont(font);
        Painter_.setPen(Qt::black);
        // The point is the left end of the text's baseline, not its top corner.
        Painter_.drawText(Point(x, y),
                          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

  private:
    static QPointF Point(double x, double y) { return {x * Units_per_mm, y * Units_per_mm}; }
    QPainter &Painter_;
};

} // namespace

bool Qt_pdf_writer::Write(const std::string &path, double width, double height, int pages,
                          const std::function<void(int, Page_surface &)> &paint,
                          std::string &message) {
    // The negated comparisons also turn away NaN, which a test for width <= 0 would let through.
    if (pages <= 0 || !(width > 0) || !(height > 0)) {
        message = Tr("nothing to print");
        return false;
    }
    // Drawn into memory, then written whole: a full disk leaves the previous file as it was.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution_dpi);
        writer.setCreator("Tamvik");
        // A page size is given upright; a wide page is that size turned.
        const bool landscape = width > height;
        // For example, 600 x 300 mm becomes a 300 x 600 page size with the landscape orientation.
        const QSizeF upright = landscape ? QSizeF(height, width) : QSizeF(width, height);
        const QPageLayout layout(
            QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer)) {
            message = Fill(Tr("%1 cannot be drawn"), path);
            return false;
        }
        Pdf_page page(painter);
        for (int i = 0; i < pages; ++i) {
            // The writer already starts on a first page; a call before page 0 would put a blank
            // one in front.
            if (i > 0)
                writer.newPage();
            paint(i, page);
        }
        // Ending the painter completes the PDF, so it must come before the bytes are read from
        // document.
        painter.end();
    }
    message = Write_file_atomically(
        path, std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    return message.empty();
}

} // namespace tamvik
