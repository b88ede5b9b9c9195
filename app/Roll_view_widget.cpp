/*
 * Draws the roll's strips above a scroll bar and passes mouse input to the view's handlers. Attach
 * ties the widget to a context, whose hook then comes back through Strips_moved to bring the bar
 * in line and repaint. Positions exist in three units: the machine's work position, the view's
 * drawing units and window pixels, with Scale converting between the last two. The head's mark and
 * the book's marks are held by the widget itself and painted over the strips.
 */
#include "app/Roll_view_widget.h"

#include "platform/qt/Qt_surface.h"
#include "view/Head_on_roll.h"
#include "view/Roll_colours.h"
#include "view/Roll_window.h"

#include <cmath>

#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tamvik {

namespace {

// The head's mark: a ring with a cross through it, in pixels whatever the zoom.
constexpr double Head_radius = 6;
constexpr double Head_arm = 10;
constexpr double Head_line = 2;

// Must cover all that Draw_head paints, since Show_head repaints nothing else. The reach is 10 + 2
// = 12 pixels each way, which leaves room for the pen's width and the smoothed edges.
QRect Head_area(const QPointF &centre) {
    const double reach = Head_arm + Head_line;
    return QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)).toAlignedRect();
}

// The centre is in window pixels, so the scale set by paintEvent is dropped first. It is not
// restored, hence the head has to be painted last.
void Draw_head(QPainter &painter, const QPointF &centre) {
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Head_colour.Red, Head_colour.Green, Head_colour.Blue), Head_line));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, Head_radius, Head_radius);
    painter.drawLine(centre - QPointF(Head_arm, 0), centre + QPointF(Head_arm, 0));
    painter.drawLine(centre - QPointF(0, Head_arm), centre + QPointF(0, Head_arm));
}

} // namespace

// The strips' window: the roll scaled to the picture's height, painting only the
// primitives inside the part being repainted.
class Roll_view_widget::Picture : public QWidget {
  public:
    explicit Picture(Roll_view_widget &owner) : QWidget(&owner), Owner(owner) {
        setMinimumHeight(Picture_height / 2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer erases the background before a paint, so paintEvent has to fill the area
        // itself, even while there is no context.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Window pixels per drawing unit: the strips' height fills the picture.
    double Scale() const { return height() > 0 ? double(height()) / Picture_height : 1.0; }

  protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        const double scale = Scale();
        painter.scale(scale, scale);
        const double width_units = width() / scale;
        Qt_surface surface(painter, static_cast<int>(std::ceil(width_units)), Picture_height);
        const Roll_view_context *ctx = Owner.Context;
        if (!ctx) {
            surface.Clear(Off_band_colour);
            return;
        }
        const QRect area = event->rect();
        // Rounded outwards so that primitives cut by the edge are painted too. QRect's right() is
        // the last pixel inside, hence the + 1: at scale 2, pixels 3 to 9 give x0 = floor(1.5) = 1
        // and x1 = ceil(5) = 5.
        const double x0 = std::floor(area.left() / scale),
                     x1 = std::ceil((area.right() + 1.0) / scale);
        Draw_window(ctx->Drawing, ctx->View, surface, x0, x1);
        Dessine_marques_livre(ctx->View, ctx->Sources, Owner.Shown_marks(), surface, x0, x1);
        if (const std::optional<QPointF> head = Owner.Head_mark();
            head && area.intersects(Head_area(*head)))
            Draw_head(painter, *head);
    }

    // A click that gives the roll the focus does only that: it sets no mark.
    void focusInEvent(QFocusEvent *event) override {
        Focus_click = event->reason() == Qt::MouseFocusReason;
        QWidget::focusInEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override {
        Roll_view_context *ctx = Owner.Context;
        // Qt gives the focus before or after the press depending on the way the click came.
        const bool focus_click = !hasFocus() || Focus_click;
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        // Cleared only after setFocus, which can run focusInEvent and raise the flag again. Left
        // raised, it would make the next left click on the focused roll set no mark.
        Focus_click = false;
        // Only the left button is held back, so a right click that brings the focus still reaches
        // the view.
        if (!ctx || (focus_click && event->button() == Qt::LeftButton))
            return;
        double x = 0.0;
        // The click is turned from pixels into drawing units first. Strip_under returns the
        // strip's number and fills x, which goes on to the handler with it.
        const int k = Strip_under(ctx->View, event->position().x() / Scale(), x);
        if (k == 0)
            return; // beyond the five strips
        const Mouse_button button = event->button() == Qt::LeftButton    ? Mouse_button::Gauche
                                    : event->button() == Qt::RightButton ? Mouse_button::Right
                                                                         : Mouse_button::Autre;
        const bool modifier =
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
        Picture_MouseDown(*ctx, k, button, modifier, x);
    }

    // The wheel scrolls the roll, three arrow steps a notch; with Ctrl it zooms.
    void wheelEvent(QWheelEvent *event) override {
        Roll_view_context *ctx = Owner.Context;
        const QPoint turn = event->angleDelta();
        // A sideways turn counts only when there is no vertical one.
        const int delta = turn.y() != 0 ? turn.y() : turn.x();
        if (!ctx || delta == 0)
            return;
        if (event->modifiers() & Qt::ControlModifier) {
            if (delta > 0)
                Zoom_in_Click(*ctx);
            else
                Zoom_out_Click(*ctx);
        } else {
            // Qt reports 120 per notch, positive when the wheel turns away from the user, which
            // lowers the scroll value. Multiplying before dividing keeps part-notches from finer
            // devices: a delta of 40 still moves one Arrow_step.
            Set_scroll(*ctx, ctx->View.Scroll_value - delta * 3 * Arrow_step / 120);
        }
        event->accept();
    }

    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        // A page is the width in view, in scroll bar steps, but at least one arrow step. Scale
        // depends on the height, so a change of height alone alters it too.
        Owner.Scroll->setPageStep(
            std::max(Arrow_step, static_cast<int>(width() / Scale()) / Units_per_step));
        if (Owner.Context) {
            Set_window_width(*Owner.Context, width() / Scale());
            Owner.Strips_moved(); // the range follows the width
        }
    }

  private:
    Roll_view_widget &Owner;
    bool Focus_click = false; // the focus came with the mouse press being delivered
};

Roll_view_widget::Roll_view_widget(QWidget *parent) : QWidget(parent) {
    setObjectName("Roll_view");
    Image = new Picture(*this);
    Image->setObjectName("Roll_picture");
    Scroll = new QScrollBar(Qt::Horizontal, this);
    Scroll->setObjectName("Scroll_bar");
    Scroll->setRange(0, 0); // until a roll is drawn
    Scroll->setSingleStep(Arrow_step);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image);
    layout->addWidget(Scroll);
    // A value the view already holds is not sent back to it, so only a real move of the bar
    // reaches Set_scroll.
    connect(Scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (Context && value != Context->View.Scroll_value)
            Set_scroll(*Context, value);
    });
}

void Roll_view_widget::Attach(Roll_view_context &context) {
    // The view learns the width before Strips_moved takes the bar's range from it. The hooks
    // capture this widget, so they may run only while it lives. Zoom_menu_requested is looked up
    // at each call and can therefore be set after Attach.
    Context = &context;
    Set_window_width(context, Image->width() / Image->Scale());
    context.Hooks.Panneaux_deplaces = [this] { Strips_moved(); };
    context.Hooks.Menu_zoom = [this] {
        if (Zoom_menu_requested)
            Zoom_menu_requested(QCursor::pos());
    };
    Strips_moved();
}

void Roll_view_widget::Strips_moved() {
    if (Context) {
        // setRange clamps the bar's value and would signal the change. With the bar at 400, the
        // view at 150 and a new maximum of 200, the view would be sent to 200 before setValue
        // could read its 150.
        const QSignalBlocker quiet(Scroll);
        Scroll->setRange(0, Scroll_max(Context->View));
        Scroll->setValue(Context->View.Scroll_value);
    }
    Image->update();
}

void Roll_view_widget::Show_head(std::optional<Work_xy> position) {
    if (position == Head)
        return;
    // Taken before Head changes, as it is the place to wipe. A hidden or off-roll mark gives
    // nullopt and needs no repaint on that side.
    const std::optional<QPointF> before = Head_mark();
    Head = position;
    for (const std::optional<QPointF> &mark : {before, Head_mark()})
        if (mark)
            Image->update(Head_area(*mark));
}

std::optional<QPointF> Roll_view_widget::Head_mark() const {
    if (!Context || !Head)
        return std::nullopt;
    // Head_on_roll gives a strip and a place within it. Adding the strip's left edge, which moves
    // with the scrolling, gives drawing units, then Scale gives pixels: left 600, x 30 and scale
    // 0.5 make 315.
    const std::optional<Head_place> place =
        Head_on_roll(Context->View, Context->Sources.Scale, Head->X, Head->Y);
    if (!place)
        return std::nullopt;
    const double scale = Image->Scale();
    const double x = Context->View.Strip_left[static_cast<std::size_t>(place->Strip)] + place->x;
    return QPointF(x * scale, place->y * scale);
}

void Roll_view_widget::Show_book_marks(std::string piece, std::vector<Book_mark> marks) {
    Marked_piece = std::move(piece);
    Marks = std::move(marks);
    Image->update();
}

// The marks stay stored while another piece is open and show again when theirs comes back; the
// file names must match exactly. The span points into Marks, so it must not be kept across
// Show_book_marks.
std::span<const Book_mark> Roll_view_widget::Shown_marks() const {
    if (!Context || Marks.empty() || Context->Sources.Piece.Fichier_midi != Marked_piece)
        return {};
    return Marks;
}

std::vector<QPointF> Roll_view_widget::Book_mark_points() const {
    std::vector<QPointF> points;
    const double scale = Image->Scale();
    for (const Book_mark &mark : Shown_marks())
        if (const std::optional<Window_point> at =
                Book_mark_place(Context->View, Context->Sources, mark))
            points.emplace_back(at->x * scale, at->y * scale);
    return points;
}

QWidget *Roll_view_widget::Roll_picture() const {
    return Image;
}

} // namespace tamvik
