/*
 * Sends Grbl a single command line and turns whatever kept it from being taken into one message
 * and an exit code; it also reads the feed and axis words that commands share. Run_machine_line
 * settles usage errors before it opens the port, then runs Send_machine_line on the run's loop. A
 * coroutine already on that loop can await Send_machine_line itself and carry on after the reply.
 */
#include "cli/machine/Machine_line.h"

#include "cli/machine/Port_arguments.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "machine/Grbl_codes.h"
#include "settings/Reglages_values.h"

#include <iostream>

namespace tamvik::cli {

namespace {

constexpr double Feed_max = 100000; // mm/min: far beyond any Grbl machine's max rate

// Why Grbl did not take `line`, for standard error; empty when it did.
std::string Reason(Send_result sent, const Link_state &link, const std::string &line,
                   const std::string &port) {
    switch (sent) {
    case Send_result::Acknowledged:
        return {};
    case Send_result::Rejected:
        return Message_rejection(line, link.Reponses.Code_rejection);
    case Send_result::Alarm:
        return Message_alarm(link.Reponses.Last_alarm);
    case Send_result::Timeout_exceeded:
        return Grbl_silent_reason(port);
    case Send_result::Port_closed:
    case Send_result::Link_cut:
        break;
    }
    // Both lost-port results break out of the switch to here; an empty string would read as
    // success to the caller.
    return Port_lost_reason(port);
}

} // namespace

// `run` is held by reference and must outlive the task; `line` is taken by value, so its text
// stays in the coroutine's frame across the wait.
Task<int> Send_machine_line(Machine_run &run, std::string line) {
    const Send_result sent = co_await run.Machine.Link.Envoi_commande(line);
    const std::string reason = Reason(sent, run.Machine.State, line, run.Port());
    if (reason.empty())
        co_return Exit_success;
    std::cerr << "tamvik-cli " << run.Command << ": " << reason << "\n";
    co_return Exit_failure;
}

int Run_machine_line(std::string_view command, const std::vector<std::string> &args,
                     const Line_of &line_of) {
    Command_line line;
    if (const auto end = Read_or_end(command, args, line))
        return *end;
    std::string grbl_line;
    if (const std::string error = line_of(line, grbl_line); !error.empty())
        return Usage_error(*Command_named(command), error);
    // Braces are needed: with parentheses this would declare a function with a parameter named
    // `command`.
    Machine_run run{std::string(command)};
    if (const std::string error = run.Take_port(line); !error.empty())
        return Usage_error(*Command_named(command), error);
    // Comes before Open, whose Release would otherwise let the held messages through.
    run.Session.Platform.Messages.Drop_held();
    if (!run.Open())
        return Exit_failure;
    return run.Run(Send_machine_line(run, grbl_line));
}

std::string Take_feed(const Command_line &line, const Reglages &record, double &feed) {
    const auto given = line.Value("--feed");
    if (!given) {
        feed = Round_to_int32(Read_values(record).Machine_speed());
        return {};
    }
    // !(feed > 0) refuses a NaN as well, which feed <= 0 would let through; 100000 itself is
    // accepted.
    if (!Locale_number_value(*given, ".", feed) || !(feed > 0) || feed > Feed_max)
        // TRANSLATORS: %2 is the value the user gave
        return Fill(Tr("--feed takes mm/min above 0, up to %1, not '%2'"),
                    Coordinate_text(Feed_max), *given);
    return {};
}

std::optional<char> Axis_named(const std::string &text) {
    if (text == "X" || text == "x")
        return 'X';
    if (text == "Y" || text == "y")
        return 'Y';
    return std::nullopt;
}

} // namespace tamvik::cli
