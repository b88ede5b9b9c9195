// The roll view of the main window: the roll picture that shows the five strips as the
// scroll bar places them, the head's mark and the book's marks over them, and that bar;
// clicks and keys go to the view's handlers.
#pragma once

#include "machine/Head_position.h"
#include "view/Book_marks.h"
#include "view/Roll_view_handlers.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

    // Shows the head's mark at this work position from now on, or hides it (nullopt): a
    // live mark over the roll, not part of its strips. Repaints only where the mark was and
    // where it goes, and nothing when it did not move. Called by the main window's refresh.
    void Show_head(std::optional<Work_xy> position);
    // The centre of the head's mark on the roll picture, in its pixels; nullopt while the
    // mark is hidden or the head stands off the roll.
    std::optional<QPointF> Head_mark() const;

    // Shows the places a scan of a book found worth a look over the roll whenever `piece`,
    // the MIDI file the scan wrote, is the open piece; they replace those shown before.
    // Called by the main window once a scan has written its file.
    void Show_book_marks(std::string piece, std::vector<Book_mark> marks);
    // The centres of the book's marks on the roll picture, in its pixels: none while another
    // piece is open, and none for a mark off the roll.
    std::vector<QPointF> Book_mark_points() const;

    QWidget *Roll_picture() const;
    QScrollBar *Scroll_bar() const { return Scroll; }

  private:
    class Picture;
    Picture *Image = nullptr;
    QScrollBar *Scroll = nullptr;
    Roll_view_context *Context = nullptr;
    std::optional<Work_xy> Head;
    std::string Marked_piece;
    std::vector<Book_mark> Marks;
    // The book's marks when the open piece is the one they belong to; else none.
    std::span<const Book_mark> Shown_marks() const;
};

} // namespace tamvik
