// The keys of the main window as the user is told them: the Help menu's key list and the
// README's table are both this one table.
#pragma once

#include <array>

namespace tamvik {

struct Key_help_row {
    const char *Keys;
    const char *Action;
};

// The key table, the mouse on the roll and the view's letters; plain keys act while no
// text field (the console, the port field) has the focus.
inline constexpr std::array<Key_help_row, 17> Key_help{{
    {"Alt+Left / Alt+Right", "jog the roll 50 mm back / forward (Y)"},
    {"Alt+Up / Alt+Down", "jog the head 50 mm across the roll (X+ / X-)"},
    {"Alt+Z", "home the X axis"},
    {"Alt+P", "test shot"},
    {"Alt+L", "laser beam on / off (laser machine)"},
    {"Left / Right", "scroll the roll view"},
    {"Home / End", "go to the roll's start / end"},
    {"Mouse wheel", "scroll the roll view"},
    {"H / G", "zoom in / zoom out"},
    {"Ctrl+mouse wheel", "zoom in / zoom out"},
    {"J", "default zoom"},
    {"P", "play the piece"},
    {"Click on the roll",
     "set the start mark: only the roll between the marks is generated, punched and played"},
    {"Shift/Ctrl/Alt+click on the roll", "set the end mark"},
    {"Delete", "clear the marks: the whole roll is generated again"},
    {"Right click on the roll", "the Zoom menu (zoom, clear marks, play)"},
    {"First click on the roll", "only gives the roll the focus (no mark) when it lacks it"},
}};

} // namespace tamvik
