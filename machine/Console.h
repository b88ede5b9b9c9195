// The console line for typing Grbl commands (with the annotated "$$" listing) and the
// machine keys of the main window's key table: jogs, homing, test shot, laser toggle.
#pragma once

#include "common/Translation.h"
#include "machine/Serial_link.h"
#include "platform/Key_codes.h"

namespace tamvik {

// Said in a message box by the punch job; the console says it once in the message list.
inline constexpr const char *Message_not_connected = Tr_noop("Machine not connected");

class Console {
  public:
    Console(Serial_link &link, Reglages &reglages, Clock &clock, Wait_loop &loop,
            Message_sink &messages);

    // A character typed into the console; true when the field should take it. Enter
    // starts sending the field's text (Console_input, spawned on the loop). While the
    // port is closed no key is taken and "Machine not connected" is said once, until the
    // link is up again. The main window's key press on Console_text.
    bool Console_key_press(int KeyAscii);
    // Enter in the console: sends Console_text and a CR, shows it, greys it, and shows the
    // replies (annotated for "$$") until Grbl's "ok" or "error:" line. Also tamvik-cli.
    Task<Send_result> Console_input();
    // The user edited the console's text into `edited` (typing, a paste, a cut): refused
    // while the port is closed; after a sent command only what the edit
    // brought in stays. Returns the text the field now holds. The main window's field edit.
    const std::string &Console_text_change(const std::string &edited);
    // A mouse press on the console: the left button (1) empties it while the port is open.
    void Console_mouse_down(int Button);
    // A key pressed with Alt in the main window: the arrows jog 50 mm at the move speed,
    // Z homes X, P fires a test shot, L switches the laser; the commands are sent by a
    // procedure spawned on the loop. Form1's key table.
    void Alt_key(int KeyCode);
    // True for the keys Alt_key acts on (the arrows, Z, P and L): the machine keys.
    static bool Machine_key(int KeyCode);
    // The commands of one Alt key, in order, each after the reply to the one before.
    Task<void> Key_commands(int KeyCode);

  private:
    Task<void> Test_shot();
    Task<void> Toggle_laser();

    Serial_link &Link_;
    Link_state &State_;
    Reglages &Reglages_;
    Clock &Clock_;
    Wait_loop &Loop_;
    Message_sink &Messages_;
};

} // namespace tamvik
