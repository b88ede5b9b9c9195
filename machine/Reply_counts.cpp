/*
 * Cuts the bytes received from Grbl into lines and matches each ok or error to the oldest line
 * written but not yet answered. Status reports, alarms and banners update shared counters and the
 * machine state instead. Text without its line end waits in Rest for the next chunk, so chunks
 * must arrive in order.
 */
#include "machine/Reply_counts.h"

#include <utility>

namespace tamvik {

namespace {
constexpr size_t Line_length_max = 1024; // longer without a line end: noise, dropped
}

void Reply_counts::Lit(std::string_view chunk, const std::function<void(const Grbl_line &)> &take) {
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        Rest += chunk.substr(0, end);
        if (end == std::string_view::npos) {
            if (Rest.size() > Line_length_max)
                Rest.clear();
            return;
        }
        chunk.remove_prefix(end + 1);
        while (!Rest.empty() && Rest.back() == '\r')
            Rest.pop_back();
        // Cleared by the first line completed, even a blank one, so the flag shields that line
        // alone.
        const bool before_reset = std::exchange(Left_before_reset, false);
        if (Rest.empty())
            continue; // the blank line before a banner
        Grbl_line ligne{std::move(Rest), Reply_kind::Other, 0, 0, false};
        Rest.clear();
        const Reply_reading reply = Read_reply(ligne.Text);
        ligne.Kind = reply.Kind;
        ligne.Code = reply.Code;
        const int64_t en_attente = Answered_count < Lines_written ? Answered_count + 1 : 0;
        if (ligne.Text.starts_with('<')) {
            ligne.Is_report = true;
            ++Reports;
            Machine.Read_report(ligne.Text);
            Last_report = ligne.Text;
            Reports_in_motion += Machine.State == "Run";
            State = Machine.State_text();
            Planner_free = Machine.Planner_free;
            Answered_reports = Answered_count;
        } else {
            switch (reply.Kind) {
            case Reply_kind::Ok:
            case Reply_kind::Error:
                // A reply with no line waiting (the lone CR of the detection) answers nothing.
                if (en_attente > 0) {
                    // An error uses up its line just as an ok does, otherwise later replies would
                    // be credited to the wrong line.
                    ligne.Line = ++Answered_count;
                    if (reply.Kind == Reply_kind::Error) {
                        Line_rejected = Answered_count;
                        Code_rejection = reply.Code;
                    }
                }
                break;
            case Reply_kind::Alarm:
                ++Alarms;
                Machine.Last_alarm = Last_alarm = reply.Code;
                Machine.State = "Alarm"; // Grbl is locked from here, before it next reports
                Machine.Substate = -1;
                break;
            case Reply_kind::Banner:
                if (before_reset)
                    break; // printed by the Grbl before the reset: not its restart
                ++Banners;
                // A restarted Grbl will not answer earlier lines, so they are all counted as
                // answered.
                Answered_count = Lines_written;
                break;
            case Reply_kind::Other:
                if (ligne.Text.starts_with("[MSG:"))
                    Machine.Last_message = ligne.Text.substr(5, ligne.Text.size() - 6);
                // Tied to the waiting line without answering it: its ok or error is still to come.
                ligne.Line = en_attente;
                break;
            }
        }
        // Called last, so the callback sees counters that already include this line.
        if (take)
            take(ligne);
    }
}

} // namespace tamvik
