// The reader of everything Grbl prints: each line as it arrives, its kind, and the line
// sent that it answers or belongs to. Grbl answers every line with exactly one "ok" or
// "error:N", in order, and prints a command's other replies ("$$" settings, "[GC:...]",
// "[MSG:...]") before that answer; so a reply belongs to the oldest line not yet answered.
#pragma once

#include "machine/Grbl_codes.h"
#include "machine/Grbl_status.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tamvik {

// One line Grbl printed, without its line end.
struct Grbl_line {
    std::string Text;
    Reply_kind Kind = Reply_kind::Other;
    int Code = 0;           // N of "error:N" or "ALARM:N"
    int64_t Line = 0;       // the line sent it answers or belongs to; 0 for none
    bool Is_report = false; // a status report, "<...>"
};

struct Reply_counts {
    std::string Rest;               // the start of a reply line not yet ended
    int64_t Lines_written = 0;      // lines written with their CR, numbered from 1
    int64_t Answered_count = 0;     // how many of them Grbl has answered
    int64_t Alarms = 0;             // "ALARM:N" lines seen
    int Last_alarm = 0;             // N of the last of them
    int64_t Resets = 0;             // resets written
    int64_t Banners = 0;            // banners seen: Grbl was reset and forgot its queue
    int64_t Line_rejected = 0;      // number of the last line answered by "error:N"
    int Code_rejection = 0;         // its N
    int64_t Reports = 0;            // status reports ("<Idle|...>") seen
    int64_t Reports_in_motion = 0;  // those of a machine running its moves ("<Run|...>")
    std::string State;              // the machine state of the last one: "Idle", "Run", "Hold:0"...
    int Planner_free = -1;          // its "Bf:" planner blocks free; -1 when it has none ($10)
    int64_t Answered_reports = 0;   // lines answered when it came
    Grbl_status Machine;            // the machine as its reports and alarms tell
    std::string Last_report;        // the last status report as Grbl printed it
    bool Left_before_reset = false; // the line under way began before the last reset

    // Reads the lines the chunk completes, in order, and hands each to `take`.
    void Lit(std::string_view chunk, const std::function<void(const Grbl_line &)> &take = {});
    // A line was written: its number. Called by the link's line writer.
    int64_t Count_written() { return ++Lines_written; }
    // Ctrl-X: Grbl forgets the lines it had not answered yet; a line it was printing is
    // no reply of the restarted Grbl.
    void Soft_reset_byte() {
        ++Resets;
        Answered_count = Lines_written;
        Left_before_reset = !Rest.empty();
    }
};

} // namespace tamvik
