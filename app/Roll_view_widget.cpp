#include "app/Roll_view_widget.h"

#include "platform/qt/Qt_surface.h"
#include "view/Dessine_carton.h"
#include "view/Roll_colours.h"
#include "view/Roll_window.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tamvik {

// The strips' window: paints only the primitives inside the part being repainted.
class Roll_view_widget::Picture : public QWidget {
  public:
    explicit Picture(Roll_view_widget &owner) : QWidget(&owner), Owner(owner) {
        setFixedHeight(Hauteur_picture);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        Qt_surface surface(painter, width(), height());
        const Roll_view_context *ctx = Owner.Context;
        if (!ctx) {
            surface.Clear(Couleur_hors_bande);
            return;
        }
        const QRect area = event->rect();
        Dessine_fenetre(ctx->Dessin, ctx->Vue, surface, area.left(), area.right() + 1.0);
        const std::string end_text = Message_fin_vue(ctx->Vue);
        const double end = ctx->Vue.Gauche_panneau[5] + Longueur_picture;
        if (!end_text.empty() && end < width()) { // beyond the end marker: why the view stops
            painter.setPen(Qt::white);
            painter.drawText(QRectF(end + 6, 0, width() - end - 6, height()), Qt::AlignVCenter | Qt::TextWordWrap,
                             QString::fromStdString(end_text));
        }
    }

    void mousePressEvent(QMouseEvent *event) override {
        Roll_view_context *ctx = Owner.Context;
        if (!ctx)
            return;
        double x = 0.0;
        const int k = Panneau_sous(ctx->Vue, event->position().x(), x);
        if (k == 0)
            return; // beyond the five strips
        const Bouton_souris button = event->button() == Qt::LeftButton    ? Bouton_souris::Gauche
                                     : event->button() == Qt::RightButton ? Bouton_souris::Droit
                                                                          : Bouton_souris::Autre;
        const bool modifier =
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
        Picture_MouseDown(*ctx, k, button, modifier, x);
    }

    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        Owner.Scroll->setPageStep(std::max(Pas_fleche, width() / Unites_par_pas));
    }

  private:
    Roll_view_widget &Owner;
};

Roll_view_widget::Roll_view_widget(QWidget *parent) : QWidget(parent) {
    Image = new Picture(*this);
    Image->setObjectName("Picture1");
    Scroll = new QScrollBar(Qt::Horizontal, this);
    Scroll->setObjectName("HScroll1");
    Scroll->setRange(0, HScroll1_max);
    Scroll->setSingleStep(Pas_fleche);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image);
    layout->addWidget(Scroll);
    connect(Scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (Context && value != Context->Vue.HScroll1)
            Change_HScroll1(*Context, value);
    });
}

void Roll_view_widget::Attach(Roll_view_context &context) {
    Context = &context;
    context.Hooks.Panneaux_deplaces = [this] { Strips_moved(); };
    context.Hooks.Menu_zoom = [this] {
        if (Zoom_menu_requested)
            Zoom_menu_requested(QCursor::pos());
    };
    Strips_moved();
}

void Roll_view_widget::Strips_moved() {
    if (Context) {
        const QSignalBlocker quiet(Scroll);
        Scroll->setValue(Context->Vue.HScroll1);
        Image->setToolTip(QString::fromStdString(Message_fin_vue(Context->Vue)));
    }
    Image->update();
}

QWidget *Roll_view_widget::Picture1() const { return Image; }

} // namespace tamvik
