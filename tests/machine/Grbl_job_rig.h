// A punch job against fake-grbl's board on the fake clock (its planner timed, its status
// telling the planner's free blocks), with a fault after line N of the board: an alarm, a
// pulled plug, silence or Stop.
#pragma once

#include "../layout/Layout_harness.h"
#include "Link_rig.h"
#include "machine/Job_lines.h"
#include "machine/Punch_job.h"
#include "tools/fake-grbl/Grbl_machine.h"

#include <memory>

namespace tamvik {

enum class Fault { Alarm, Plug, Silence, Stop };

inline const char *Name(Fault fault) {
    switch (fault) {
    case Fault::Alarm:
        return "alarm";
    case Fault::Plug:
        return "plug";
    case Fault::Silence:
        return "silence";
    case Fault::Stop:
        return "stop";
    }
    return "";
}

struct Board_options {
    bool Laser = true;
    bool Buffers = true; // $10=3: the status reports carry "Bf:"
    Fault What = Fault::Stop;
    long At_line = -1; // the board's line the fault comes at; -1 none
};

// One run: the job over the board, as the Punch button starts it.
struct Grbl_job_rig : Link_rig {
    Layout_harness Layout;
    Job_state Job;
    Fake_progress Gauge;
    Fake_settings_store Store;
    Fake_locale Locale;
    std::string Caption = "Punch";
    std::unique_ptr<fake_grbl::Grbl_machine> Grbl;
    std::vector<std::string> Lines; // the lines the board received, in order ("> " of its log)
    long Finished_at_fault = -1;    // lines the machine had carried out when the plug went
    size_t Lines_at_stop = 0;       // lines received when Stop was clicked
    std::vector<int32_t> Painted;   // items of the cutting order painted done
    int Resets = 0;                 // Ctrl-X the board received
    int Alarms = 0;                 // alarms it raised
    Punch_job Punch{
        Job, Link, Job_sources{Layout.Piece, Layout.State, Layout.Record, Layout.Scale, Caption},
        Job_platform{Clock, Loop, Messages, Gauge, Dialogs, Store, Locale},
        Job_hooks{
            {}, {}, [this](int32_t i, const Final_hole &) { Painted.push_back(i); }, {}, {}, {}}};

    explicit Grbl_job_rig(const Board_options &o) {
        fake_grbl::Machine_options machine;
        machine.Timed_motion = true;
        if (o.What == Fault::Alarm)
            machine.Alarm_after = o.At_line;
        if (o.What == Fault::Silence)
            machine.Silent_after = o.At_line;
        fake_grbl::Grbl_settings settings;
        settings.Store(10, o.Buffers ? 3 : 1);
        settings.Store(32, o.Laser ? 1 : 0);
        Grbl = std::make_unique<fake_grbl::Grbl_machine>(machine, settings);
        Grbl->Power_up(false);
        Grbl->Take_log();
        Connect();
        Layout.Piece.Fichier_midi = (Layout.Root / "piece.mid").string();
        Layout.Record.Type_machine = o.Laser ? "Laser" : "Punch";
        Port.Peer = [this, o](const std::string &written) {
            Grbl->Advance_to(static_cast<double>(Clock.Elapsed));
            Grbl->Receive(written);
            Deliver();
            if (o.At_line < 0 || static_cast<long>(Lines.size()) < o.At_line ||
                Finished_at_fault >= 0)
                return;
            if (o.What == Fault::Plug) {
                Finished_at_fault = Grbl->Lines_finished();
                Port.Pull_plug();
            } else if (o.What == Fault::Stop) {
                Finished_at_fault = 0; // once
                At(0, [this] {
                    Lines_at_stop = Lines.size();
                    Punch.Stop_button_Click();
                });
            }
        };
        Tick();
    }
    ~Grbl_job_rig() { Loop.Cancel_all(); }

    void Deliver() {
        for (const std::string &entry : Grbl->Take_log()) {
            if (entry.starts_with("> "))
                Lines.push_back(entry.substr(2));
            Resets += entry.starts_with("* 0x18");
            Alarms += entry.starts_with("# ALARM");
        }
        if (std::string out = Grbl->Take_output(); !out.empty() && Port.Is_open())
            Port.Send(std::move(out), 1);
    }
    // The machine runs on with the clock.
    void Tick() {
        Clock.Start_timer(2, [this] {
            Grbl->Advance_to(static_cast<double>(Clock.Elapsed));
            Deliver();
            Tick();
        });
    }
    // Chords of three notes a little apart over a few seconds: bands cut track by track.
    void Piece() {
        for (int g = 0; g < 5; ++g) {
            const int base = 1000 + 1200 * g;
            Layout.Note(base, base + 300, 72);
            Layout.Note(base + 60, base + 360, 60);
            Layout.Note(base + 30, base + 330, 65);
        }
        ASSERT_EQ(Layout.Generate().Code, Code_generation::Ok);
    }
    std::optional<Job_outcome> Run_job() { return Run(Punch.Punch_button_Click(), 600'000); }
};

} // namespace tamvik
