// One line to Grbl for tamvik-cli jog, unlock and home: sent as the machine keys send it
// (echoed with its replies), and what kept Grbl from taking it said with Grbl's own reason.
#pragma once

#include "cli/Command_line.h"
#include "cli/machine/Machine_run.h"
#include "settings/Reglages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik::cli {

// Sends `line` on the run's link and waits for Grbl's reply, for as long as Grbl answers.
// Exit_success when Grbl took it; else Exit_failure with the reason on standard error: Grbl's
// own for a rejected line ("Grbl rejected $H : error 5, ..."), the alarm, the silence or the
// lost port.
Task<int> Send_machine_line(Machine_run &run, std::string line);

// The run of a command that sends Grbl one line: its command line read by the table, its line
// from `line_of` (which gives the usage error's reason instead, or empty), then the machine
// opened on the port it names and the line sent. The exit code. unlock, home.
using Line_of = std::function<std::string(const Command_line &line, std::string &grbl_line)>;
int Run_machine_line(std::string_view command, const std::vector<std::string> &args,
                     const Line_of &line_of);

// The feed of "--feed MM_PER_MIN", else the move speed the Alt keys jog at, into `feed`; the
// usage error's reason for a feed that is no number of mm/min above 0, empty when good. jog,
// frame.
std::string Take_feed(const Command_line &line, const Reglages &record, double &feed);

// 'X' or 'Y' for the axis named `text` ("X", "x", "Y", "y"); none for any other. jog, home.
std::optional<char> Axis_named(const std::string &text);

} // namespace tamvik::cli
