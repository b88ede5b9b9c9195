// A machine link over the fake port and clock: the scripted peer answers on the clock,
// the link's procedures run on the rig's wait loop, and the test plays the user from
// clock timers.
#pragma once

#include "machine/Console.h"
#include "machine/Grbl_comments.h"
#include "machine/Serial_link.h"
#include "platform/fake/Fake_serial.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Run_task.h"

namespace tamvik {

struct Link_rig {
    Fake_clock Clock;
    Wait_loop Loop{Clock};
    Fake_serial_port Port{Clock};
    Fake_messages Messages;
    Fake_pointer Pointer;
    Fake_dialogs Dialogs;
    Reglages Record;
    Link_state State;
    Serial_link Link{State, Record, {Port, Clock, Loop, Messages, Pointer}};

    Link_rig() { Remplit_commentaires(State.Liste_commentaires_grbl); }
    ~Link_rig() { Loop.Cancel_all(); }

    // Runs a procedure to its end on the fake clock: its result, or nothing while it waits.
    template <typename T> auto Run(Task<T> task, int64_t limit_ms = 3'600'000) {
        return Run_task(Clock, Loop, std::move(task), limit_ms);
    }
    // Fires the clock until every spawned procedure returned (a click's, a key's).
    bool Settle(int64_t limit_ms = 3'600'000) {
        return Clock.Run_until([this] { return Loop.Running() == 0; }, limit_ms);
    }
    // The user acts `ms` from now, from the event loop.
    void At(int ms, std::function<void()> act) {
        Clock.Start_timer(ms, [this, act = std::move(act)] {
            act();
            Loop.Notify();
        });
    }
    // `step` looks at the scene every millisecond from now on (a user watching the screen).
    void Watch(std::function<void()> step) {
        Watching_ = std::move(step);
        Look();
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
        State.Link_indicator = Bright_green;
    }

  private:
    void Look() {
        Clock.Start_timer(1, [this] {
            Watching_();
            Loop.Notify();
            Look();
        });
    }
    std::function<void()> Watching_;
};

} // namespace tamvik
