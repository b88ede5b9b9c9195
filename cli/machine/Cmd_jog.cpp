// tamvik-cli jog: one relative jog of X or Y, sent as Grbl 1.1's jog command at the move speed
// the Alt keys use (or --feed), then the wait until Grbl reports itself idle again and the
// position reached. Ctrl-C cancels the jog at once.
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "cli/machine/Interruption_watch.h"
#include "cli/machine/Machine_line.h"
#include "cli/machine/Port_arguments.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "machine/Grbl_codes.h"
#include "machine/Jog.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace tamvik::cli {

namespace {

constexpr double Distance_max_mm = 10000;

// The distance of the jog's word in mm; the usage error's reason when it is no number of mm
// other than 0 within Distance_max_mm.
std::string Take_distance(const std::string &word, double &distance) {
    if (!Locale_number_value(word, ".", distance) || distance == 0 ||
        std::fabs(distance) > Distance_max_mm)
        // TRANSLATORS: %1 is the largest distance, %2 the word the user gave
        return Fill(Tr("the distance is a number of mm other than 0, from -%1 to %1, not '%2'"),
                    Coordinate_text(Distance_max_mm), word);
    return {};
}

// Why the jog did not end with Grbl idle, for standard error; empty when it did.
std::string Jog_end(const Link_state &link, bool alarm, bool reset) {
    if (alarm)
        return Message_alarm(link.Reponses.Last_alarm);
    if (reset)
        return Tr("Grbl was reset during the jog: its position may be lost");
    if (link.Reponses.State != "Idle")
        // TRANSLATORS: %1 is Grbl's state as Grbl names it (Alarm, Hold...)
        return Fill(Tr("the jog ended with Grbl in the state %1"), link.Reponses.State);
    return {};
}

// Sends the jog, then waits for a status report made after Grbl took it that shows the jog
// over, for as long as Grbl answers; prints where the head stands then.
Task<int> Jog(Machine_run &run, std::string jog_line) {
    if (Stop_signal() != 0) {
        std::cerr << "tamvik-cli jog: " << Tr("cancelled, nothing was sent") << "\n";
        co_return Signal_exit_code();
    }
    const int sent = co_await Send_machine_line(run, jog_line);
    if (sent != Exit_success)
        co_return sent;
    Serial_link &link = run.Machine.Link;
    const Reply_counts &count = run.Machine.State.Reponses;
    const int64_t jog = count.Lines_written, alarms = count.Alarms, banners = count.Banners;
    link.Write_realtime('?'); // a jog already done says so at once, not at the next poll
    const bool ended = co_await link.Wait_for_condition(
        [&] {
            return count.Alarms != alarms || count.Banners != banners ||
                   (count.Answered_reports >= jog && count.State != "Jog");
        },
        std::numeric_limits<int>::max());
    if (!ended) {
        const bool lost = !link.Port().Is_open();
        if (lost)
            link.Announce_outage(false);
        else
            link.Announce_silence(false);
        std::cerr << "tamvik-cli jog: "
                  << (lost ? Port_lost_reason(run.Port()) : Grbl_silent_reason(run.Port())) << "\n";
        co_return Exit_failure;
    }
    const Grbl_status &machine = count.Machine;
    const std::string separator = run.Session.Platform.Locale.Decimal_separator();
    // TRANSLATORS: where the head stands after a jog, in mm
    run.Messages.Append_line(Fill(Tr("Position: X %1  Y %2"),
                                  Fixed_pattern(machine.Work_position(0), 1, 3, separator),
                                  Fixed_pattern(machine.Work_position(1), 1, 3, separator)));
    const std::string reason =
        Jog_end(run.Machine.State, count.Alarms != alarms, count.Banners != banners);
    if (!reason.empty()) {
        std::cerr << "tamvik-cli jog: " << reason << "\n";
        co_return Exit_failure;
    }
    if (Stop_signal() != 0) {
        // TRANSLATORS: the jog was cancelled by Ctrl-C
        std::cerr << "tamvik-cli jog: " << Tr("cancelled") << "\n";
        co_return Signal_exit_code();
    }
    co_return Exit_success;
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("jog", args, line))
        return *end;
    const Command &command = *Command_named("jog");
    const std::optional<char> axis = Axis_named(line.Words[0]);
    if (!axis)
        // TRANSLATORS: %1 is the word the user gave
        return Usage_error(command, Fill(Tr("the axis is X or Y, not '%1'"), line.Words[0]));
    double distance = 0;
    if (const std::string error = Take_distance(line.Words[1], distance); !error.empty())
        return Usage_error(command, error);
    Machine_run run("jog");
    double feed = 0;
    if (std::string error = Take_feed(line, run.Session.Opened.Record, feed);
        !error.empty() || !(error = run.Take_port(line)).empty())
        return Usage_error(command, error);
    run.Session.Platform.Messages.Drop_held();
    if (!run.Open())
        return Exit_failure;
    Serial_link &link = run.Machine.Link;
    Interruption_watch watch(run.Waits.Clock, [&link] {
        if (link.Port().Is_open())
            link.Write_realtime(Jog_cancel); // the head stops where it is
    });
    return run.Run(Jog(run, Jog_line(*axis, distance, feed)));
}

} // namespace

int Run_jog(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
