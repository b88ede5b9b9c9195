// The roll view of the main window: the roll picture that shows the five strips as the
// scroll bar places them, and that bar; clicks and keys go to the view's handlers.
#pragma once

#include "view/Roll_view_handlers.h"

#include <QWidget>

#include <functional>

class QScrollBar;

namespace tamvik {

class Roll_view_widget : public QWidget {
  public:
    explicit Roll_view_widget(QWidget *parent = nullptr);

    // Shows and drives `context` from now on, and installs its Panneaux_deplaces and
    // Menu_zoom hooks (the context must outlive the widget). Called once by the main window.
    void Attach(Roll_view_context &context);

    // Asked with the mouse's screen position when a right click opens the menu "Zoom";
    // the main window pops up its zoom menu there.
    std::function<void(const QPoint &)> Zoom_menu_requested;

    // Brings the scroll bar to the view's Scroll_value and repaints (the Panneaux_deplaces hook).
    void Strips_moved();

    QWidget *Roll_picture() const;
    QScrollBar *Scroll_bar() const { return Scroll; }

  private:
    class Picture;
    Picture *Image = nullptr;
    QScrollBar *Scroll = nullptr;
    Roll_view_context *Context = nullptr;
};

} // namespace tamvik
