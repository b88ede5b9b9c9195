// A machine link over the fake port, clock and pump: each pumped pass delivers what
// the scripted peer sent, then runs the test's own step.
#pragma once

#include "machine/Console.h"
#include "machine/Grbl_comments.h"
#include "machine/Serial_link.h"
#include "platform/fake/Fake_serial.h"
#include "platform/fake/Fakes.h"

namespace tamvik {

struct Link_rig {
    Fake_clock Clock;
    Fake_event_pump Pump{&Clock};
    Fake_serial_port Port{Clock};
    Fake_messages Messages;
    Fake_pointer Pointer;
    Fake_dialogs Dialogs;
    Reglages Record;
    Link_state State;
    Serial_link Link{State, Record, {Port, Clock, Pump, Messages, Pointer}};
    std::function<void()> On_pass;

    Link_rig() {
        Remplit_commentaires(State.Liste_commentaires_grbl);
        Pump.On_pass = [this] {
            Port.Pump();
            if (On_pass)
                On_pass();
        };
    }
    // The peer answers every line (text ending in CR) with `reply` after delay_ms.
    void Answer_lines(std::string reply, int delay_ms = 5) {
        Port.Peer = [this, reply, delay_ms](const std::string &written) {
            if (written.ends_with('\r'))
                Port.Send(reply, delay_ms);
        };
    }
    // An opened port, before any detection.
    void Open_port(int number = 3) {
        Port.Existing.insert(number);
        Port.Set_port_number(number);
        Port.Open();
    }
    // An open port on which the link is up (as after a banner).
    void Connect(int number = 3) {
        Open_port(number);
        State.Connecte = true;
        State.Link_indicator = Vert_vif;
    }
};

} // namespace tamvik
