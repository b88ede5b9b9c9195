// The roll view's event handlers: the scroll bar (with the animated glide during a job),
// the zoom commands, the keys of the view and the mouse press that sets the marks.
#pragma once

#include "common/Waits.h"
#include "platform/Clock.h"
#include "platform/Key_codes.h"
#include "platform/Message_sink.h"
#include "platform/User_locale.h"
#include "view/Roll_view.h"

#include <functional>

namespace tamvik {

// What the main window provides to the handlers; an empty hook does nothing.
struct Roll_view_hooks {
    // A generation that keeps the cutting order and writes the file of the marks as they
    // stand: the stretch between them, or the whole piece once they are cleared.
    std::function<void()> Generate_marks;
    std::function<void()> Menu_zoom;         // opens the context menu "Zoom" at the mouse
    std::function<void()> Panneaux_deplaces; // strips moved or redrawn: repaint the view
    // Asked before a click sets or clears a mark: false refuses it (the window's state table
    // says why); none allows it.
    std::function<bool()> Marks_allowed;
};

// Everything the handlers read and change; the main window builds it once over its fields.
struct Roll_view_context {
    Roll_view &View;
    Roll_drawing &Drawing;
    Roll_sources Sources;
    Piece_state &Piece;           // the marks are written here
    const bool &Job_actif;        // a punch job runs: scrolling glides
    const bool &Lecture_en_cours; // a playback runs: zoom in and out do nothing
    User_locale &Locale;          // the mark positions said in the message list
    Message_sink &Messages;
    Clock &Clock_;
    Wait_loop &Loop; // the glide's steps; the handlers hold this context while it glides
    Roll_view_hooks Hooks;
};

enum class Mouse_button { Gauche, Right, Autre };

// Redraws the roll (Dessine_carton over the context's strips), keeps the scroll value
// within the new roll's range, and asks for a repaint.
void Redessine(Roll_view_context &ctx);

// The scroll bar's change handler: places the strips for its value; during a job it glides
// there over the last 40 steps, one every 10 ms from the loop, and returns at the first
// (a newer value ends the glide). Called when the value changes and by the G-code writer.
void Scroll_changed(Roll_view_context &ctx);

// Gives the scroll bar a new value, kept within 0..Scroll_max(view), and runs
// Scroll_changed when it changed, as the control does. Called by the widget's bar, the
// keys, the job's and the playback's following.
void Set_scroll(Roll_view_context &ctx, int32_t value);

// The visible width in drawing units, from the widget when it is resized: the scroll range
// ends with the roll at the window's right edge, and the value is kept within it.
void Set_window_width(Roll_view_context &ctx, double units);

// Gives the view another zoom, the same place of the roll staying at the left edge, and
// redraws it. The playback gives back the zoom it found this way.
void Set_zoom(Roll_view_context &ctx, double zoom);

// Context menu "Zoom + (h)", "Zoom - (g)" and "Default (j)". Zoom in and out go by 1
// between Zoom_smallest and Zoom_largest; a step past a limit is refused, and the
// message list says so once until the zoom moves again.
void Zoom_in_Click(Roll_view_context &ctx);
void Zoom_out_Click(Roll_view_context &ctx);
void Zoom_reset_Click(Roll_view_context &ctx);

// Context menu "Clear marks (Delete)" and the Delete key: both marks unset, and with a
// piece open the roll redrawn and the whole-piece file written again. Refused while a punch
// job runs.
void Clear_marks_Click(Roll_view_context &ctx);

// A key pressed without Alt in the main window: the right and left arrows move the scroll
// bar by its arrow step (not below 0), Home and End go to the roll's start and end, G zooms
// out, H in, J back to the default zoom, Delete clears the marks; other keys do nothing
// here. Form1's key table.
void View_key(Roll_view_context &ctx, int KeyCode);

// Mouse press on strip k (1..5) at x drawing units from its left edge; `modifier` is
// Shift, Ctrl or Alt held. Right: the zoom menu; left: sets a mark (the end mark with a
// modifier) and, with a piece open, says where and writes the file between the marks.
void Picture_MouseDown(Roll_view_context &ctx, int k, Mouse_button button, bool modifier, double x);

} // namespace tamvik
