// The keys of the main window as the user is told them: the Help menu's key list and the
// README's table are both this one table.
#pragma once

#include "common/Translation.h"

#include <array>

namespace tamvik {

// Both texts are marked for the catalogue: Tr() translates them where they are shown.
struct Key_help_row {
    const char *Keys;
    const char *Action;
};

// The key table, the mouse on the roll and the view's letters; plain keys act while no
// text field (the console, the port field) has the focus.
inline constexpr std::array<Key_help_row, 17> Key_help{{
    // TRANSLATORS: a key of the key list (Help menu) and what it does; the letters are the
    // keys themselves and stay, the other keys are named as the keyboard names them
    {Tr_noop("Alt+Left / Alt+Right"), Tr_noop("jog the roll 50 mm back / forward (Y)")},
    {Tr_noop("Alt+Up / Alt+Down"), Tr_noop("jog the head 50 mm across the roll (X+ / X-)")},
    {Tr_noop("Alt+Z"), Tr_noop("home the X axis")},
    {Tr_noop("Alt+P"), Tr_noop("test shot")},
    {Tr_noop("Alt+L"), Tr_noop("laser beam on / off (laser machine)")},
    {Tr_noop("Left / Right"), Tr_noop("scroll the roll view")},
    {Tr_noop("Home / End"), Tr_noop("go to the roll's start / end")},
    {Tr_noop("Mouse wheel"), Tr_noop("scroll the roll view")},
    {Tr_noop("H / G"), Tr_noop("zoom in / zoom out")},
    {Tr_noop("Ctrl+mouse wheel"), Tr_noop("zoom in / zoom out")},
    {Tr_noop("J"), Tr_noop("default zoom")},
    {Tr_noop("P"), Tr_noop("play the piece")},
    {Tr_noop("Click on the roll"),
     Tr_noop(
         "set the start mark: only the roll between the marks is generated, punched and played")},
    {Tr_noop("Shift/Ctrl/Alt+click on the roll"), Tr_noop("set the end mark")},
    {Tr_noop("Delete"), Tr_noop("clear the marks: the whole roll is generated again")},
    {Tr_noop("Right click on the roll"), Tr_noop("the Zoom menu (zoom, clear marks, play)")},
    {Tr_noop("First click on the roll"),
     Tr_noop("only gives the roll the focus (no mark) when it lacks it")},
}};

} // namespace tamvik
