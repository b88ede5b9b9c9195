// A punch job over the fake port and clock: a generated (or hand-written) G-code file, a
// scripted Grbl that answers each line on the clock (the banner after Ctrl-X), and
// recorders for what the machine received and what the view was asked to paint.
#pragma once

#include "../layout/Layout_harness.h"
#include "Link_rig.h"
#include "machine/Job_lines.h"
#include "machine/Punch_job.h"

#include <fstream>

namespace tamvik {

inline constexpr const char *Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

struct Job_rig : Link_rig {
    Layout_harness Layout;
    Job_state Job;
    Fake_progress Gauge;
    Fake_settings_store Store;
    Fake_locale Locale;
    std::string Caption = "Punch";
    std::vector<int32_t> Painted;       // items of List_GC_Finale painted done, in order
    std::vector<std::string> Received;  // lines the machine received, without their CR
    int Resets = 0;                     // Ctrl-X received
    int Holds = 0;                      // feed holds received, with or without a CR
    bool Held = false;                  // a feed hold and no cycle start nor reset since
    std::vector<std::string> Real_time; // the real-time bytes received alone ("!", "?")
    int Max_in_flight = 0;              // lines written while an earlier reply was still due
    std::vector<int64_t> Replies_due;   // when the replies to lines not yet delivered arrive
    // Grbl's reply to a line ("" for none); "ok" when unset.
    std::function<std::string(const std::string &)> Reply;
    // Grbl's reply to "$$" (the settings it relies on), which is not kept in Received.
    std::string Settings_reply = "$10=3\r\n$32=1\r\nok\r\n";
    int Settings_asked = 0;
    int Delay_ms = 3;
    bool Silent = false;   // the board answers nothing any more, not even its status
    std::string Overrides; // "|Ov:120,100,90" in its status reports, when set
    bool Moving = false;   // its status says "Run" while lines come in, else "Idle"
    size_t Received_at_report = 0;
    std::function<void()> Ouvre_midi;
    std::function<void()> After_line; // the job's hook after each line
    Punch_job Punch{Job, Link,
                    Job_sources{Layout.Piece, Layout.State, Layout.Record, Layout.Scale, Caption},
                    Job_platform{Clock, Loop, Messages, Gauge, Dialogs, Store, Locale},
                    Job_hooks{[this] {
                                  if (Ouvre_midi)
                                      Ouvre_midi();
                              },
                              {},
                              [this](int32_t i, const Final_hole &) { Painted.push_back(i); },
                              {},
                              {},
                              [this] {
                                  if (After_line)
                                      After_line();
                              }}};

    ~Job_rig() { Loop.Cancel_all(); } // before the job the waiting procedures use goes
    Job_rig() {
        Connect();
        Layout.Piece.Fichier_midi = (Layout.Root / "piece.mid").string();
        Port.Peer = [this](const std::string &written) {
            if (written == "\x18") {
                ++Resets;
                Held = false;
                if (!Silent)
                    Port.Send(Banner, 2);
                return;
            }
            if (Silent)
                return;
            if (written.starts_with('!')) {
                ++Holds;
                Held = true;
            }
            if (written.starts_with('~'))
                Held = false;
            // A board that runs every move at once: its planner is always empty.
            if (written == "?") {
                // A moving board runs while lines come in, and is idle once they stop.
                const bool running =
                    Moving && Received.size() != std::exchange(Received_at_report, Received.size());
                Port.Send(
                    Held ? "<Hold:0|MPos:0.000,0.000,0.000|Bf:15,128|FS:0,0>\r\n"
                    : running
                        ? "<Run|MPos:0.000,0.000,0.000|Bf:15,128|FS:955,0" + Overrides + ">\r\n"
                        : "<Idle|MPos:0.000,0.000,0.000|Bf:15,128|FS:0,0" + Overrides + ">\r\n",
                    1);
            }
            if (!written.ends_with('\r')) {
                Real_time.push_back(written);
                return;
            }
            std::erase_if(Replies_due, [this](int64_t due) { return due <= Clock.Elapsed; });
            Max_in_flight = std::max(Max_in_flight, static_cast<int>(Replies_due.size()) + 1);
            const std::string line = written.substr(0, written.size() - 1);
            if (line == "$$") {
                ++Settings_asked;
                Port.Send(Settings_reply, Delay_ms);
                return;
            }
            Received.push_back(line);
            const std::string reply = Reply ? Reply(line) : "ok\r\n";
            if (!reply.empty()) {
                Port.Send(reply, Delay_ms);
                Replies_due.push_back(Clock.Elapsed + Delay_ms);
            }
        };
    }

    // Notes of 100 ms on tracks of the Varnel scale, one every 200 ms from `from` ms.
    void Piece_of(int notes, int from = 1000) {
        static constexpr int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
        for (int k = 0; k < notes; ++k)
            Layout.Note(from + 200 * k, from + 200 * k + 100, keys[k % 8]);
        ASSERT_EQ(Layout.Generate().Code, Code_generation::Ok);
    }
    // A hand-written file takes the place of the generated one.
    void Use_file(const std::vector<std::string> &lines) {
        std::filesystem::create_directories(Layout.Root);
        const std::string path = (Layout.Root / "hand.gcode").string();
        std::ofstream out(path, std::ios::binary);
        for (const std::string &line : lines)
            out << line << "\r\n";
        Layout.State.Gcode_file = path;
        Layout.State.Punch_button_enabled = true;
    }
    std::vector<std::string> File_lines() const {
        std::vector<std::string> lines;
        Read_gcode_file(Layout.State.Gcode_file, lines);
        return lines;
    }
    std::string Resume_text() const {
        std::ifstream in(Layout.Piece.Fichier_midi + ".rep", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The hole of the cutting order the resume file names; -1 without one.
    int Resume_hole() const {
        const std::string text = Resume_text();
        const size_t at = text.find("\r\nHole ");
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 7);
    }
    bool Shown(const std::string &text) const {
        return Messages.Text.find(text) != std::string::npos;
    }
    // The whole job, as the Punch button starts it, run to its end.
    std::optional<Job_outcome> Punch_click() { return Run(Punch.Punch_button_Click()); }
    std::optional<Job_outcome> Send() { return Run(Punch.Envoi_fichier()); }
};

} // namespace tamvik
