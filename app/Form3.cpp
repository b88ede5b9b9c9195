#include "app/Form3.h"

#include "app/Ui_text.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace tamvik {

// A strip of cardboard with a few holes: the box's picture, drawn rather than shipped.
static QPixmap Roll_picture() {
    QPixmap picture(240, 60);
    picture.fill(QColor(216, 181, 141));
    QPainter painter(&picture);
    painter.setPen(QColor(133, 91, 46));
    painter.setBrush(QColor(184, 208, 231));
    const int holes[][3] = {{10, 8, 40},   {60, 20, 20},  {30, 32, 60}, {110, 14, 50},
                            {150, 40, 30}, {180, 26, 45}, {200, 8, 25}};
    for (const auto &h : holes)
        painter.drawRect(h[0], h[1], h[2], 6);
    return picture;
}

Form3::Form3(QWidget *parent, const QString &web_page, std::function<void()> Open_maker_page)
    : QDialog(parent) {
    // TRANSLATORS: the title of Help > About Tamvik
    setWindowTitle(Qtr("About"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(Roll_picture());
    layout->addWidget(picture);
    layout->addWidget(new QLabel(Qtr("Organ roll perforator Grbl control software"), this));
    // TRANSLATORS: %1 is the program's version, as 1.4.0
    layout->addWidget(new QLabel(Qtr("Version %1 for Grbl 1.1").arg(TAMVIK_VERSION),
                                 this)); // the build's own
    layout->addWidget(new QLabel(Qtr("The Tamvik developers"), this));
    auto *Maker_link = new QLabel("<a href=\"" + web_page + "\">" + web_page + "</a>", this);
    Maker_link->setObjectName("Maker_link");
    Maker_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(Maker_link, &QLabel::linkActivated, this,
            [Open_maker_page](const QString &) { Open_maker_page(); });
    layout->addWidget(Maker_link);
}

} // namespace tamvik
