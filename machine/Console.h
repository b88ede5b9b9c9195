// The console line for typing Grbl commands (with the annotated "$$" listing) and the
// main window's key table: jogs, homing, test shot, laser toggle, and the view keys.
#pragma once

#include "machine/Serial_link.h"
#include "platform/Dialogs.h"

#include <functional>

namespace tamvik {

// Key codes of the key table, and the Alt bit of the shift state.
inline constexpr int Touche_gauche = 37, Touche_haut = 38, Touche_droite = 39,
                     Touche_bas = 40, Touche_G = 71, Touche_H = 72, Touche_J = 74,
                     Touche_L = 76, Touche_P = 80, Touche_Z = 90;
inline constexpr int Bit_alt = 4;

inline constexpr const char *Message_non_connecte = "Machine not connected\r\n";

// What the view keys reach in the roll view and the preview; unset ones do nothing.
struct Console_hooks {
    std::function<void()> zoom_moins_Click;
    std::function<void()> zoom_plus_Click;
    std::function<void()> zoom_defaut_Click;
    std::function<void()> Play_morceau_Click;
    // The roll view's scroll bar HScroll1; setting it keeps it within its range.
    std::function<int()> HScroll1_value;
    std::function<void(int)> Set_HScroll1_value;
    // Gives the keyboard focus to the roll picture Picture1.
    std::function<void()> Focus_Picture1;
};

class Console {
  public:
    Console(Serial_link &link, Reglages &reglages, Dialogs &dialogs, Clock &clock,
            Event_pump &pump, Message_sink &messages, Console_hooks hooks);

    // A character typed into the console; true when the field should take it. Enter
    // sends the field's text (Entree_console). The main window's key press on Text1.
    bool Text1_KeyPress(int KeyAscii);
    // Enter in the console: sends Text1 and a CR, shows it, greys it, and shows the
    // replies (annotated for "$$") until Grbl's "ok" or "error:" line. Also tamvik-cli.
    Resultat_envoi Entree_console();
    // The user edited the console's text into `edited` (typing, a paste, a cut): refused
    // with the box while the port is closed; after a sent command only what the edit
    // brought in stays. Returns the text the field now holds. The main window's field edit.
    const std::string &Text1_Change(const std::string &edited);
    // A mouse press on the console: the left button (1) empties it while the port is open.
    void Text1_MouseDown(int Button);
    // The key table, for every key pressed in the main window; true for a key of the
    // table. While a text field (the console, the port field) has the focus, plain keys
    // belong to the field and only the Alt combinations act. Ends with a 50 ms wait,
    // except for a key left to a text field.
    bool Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus);

  private:
    void Tir_test();
    void Bascule_laser();

    Serial_link &Link_;
    Link_state &State_;
    Reglages &Reglages_;
    Dialogs &Dialogs_;
    Clock &Clock_;
    Event_pump &Pump_;
    Message_sink &Messages_;
    Console_hooks Hooks_;
};

} // namespace tamvik
