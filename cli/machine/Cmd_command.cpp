// tamvik-cli command: sends each line to Grbl the way Enter in the console does (so
// "$$" comes back annotated) and prints what the console adds to the messages.
#include "cli/Cli_platform.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/machine/Cli_machine.h"
#include "cli/machine/Machine_loop.h"
#include "cli/machine/Port_arguments.h"
#include "common/Translation.h"
#include "machine/Console.h"
#include "machine/Grbl_comments.h"

#include <iostream>

namespace tamvik::cli {

namespace {

// Holds back the detection's messages; they are shown (on standard error) only when
// no Grbl answered.
struct Held_messages : Message_sink {
    explicit Held_messages(Message_sink &out) : Out(out) {}
    Message_sink &Out;
    bool Holding = true;
    std::string Held;
    void Append(std::string_view text) override {
        if (Holding)
            Held += text;
        else
            Out.Append(text);
    }
};

// Opens the machine, then sends each line after the reply to the one before; the exit code.
Task<int> Send_lines(Machine_link &machine, Console &console, Held_messages &messages,
                     std::string AdressePort, std::string device, std::vector<std::string> lines) {
    const Machine_opened opened =
        co_await Open_machine(machine.Link, "command", AdressePort, device);
    switch (opened) {
    case Machine_opened::Grbl:
        break;
    case Machine_opened::No_grbl:
        for (char c : messages.Held) // what the board said instead
            if (c != '\r')
                std::cerr << c;
        co_return Exit_failure;
    case Machine_opened::No_port:
        co_return Exit_failure;
    }
    messages.Holding = false;
    for (const auto &line : lines) {
        machine.State.Console_text = line;
        const Send_result sent = co_await console.Console_input();
        // The lines after a refused one are not sent: they may depend on it.
        if (sent == Send_result::Rejected) {
            std::cerr << "tamvik-cli command: "
                      // TRANSLATORS: %1 is the line sent; "error:%2" is Grbl's reply as it came
                      << Fill(Tr("Grbl rejected %1 (error:%2)"), line,
                              std::to_string(machine.State.Reponses.Code_rejection))
                      << "\n";
            co_return Exit_failure;
        }
        if (sent != Send_result::Acknowledged)
            co_return Exit_failure;
    }
    co_return Exit_success;
}

} // namespace

static int Command_lines(const std::vector<std::string> &args) {
    // Every word that is no option is a line for Grbl; an unknown option is refused, never sent.
    Command_line line;
    if (const auto end = Read_or_end("command", args, line))
        return *end;
    Cli_platform platform;
    Machine_loop waits;
    Reglages record;
    Take_stored_port(platform.Store, record.AdressePort);
    std::string device;
    if (const std::string error = Take_port_options(line, record.AdressePort, device);
        !error.empty())
        return Usage_error(*Command_named("command"), error);
    Held_messages messages(platform.Messages);
    Machine_link machine(record, waits.Clock, waits.Loop, messages, platform.Pointer);
    Remplit_commentaires(machine.State.Liste_commentaires_grbl);
    Console console(machine.Link, record, waits.Clock, waits.Loop, messages);
    return Run_on_loop(
        waits.Loop, Send_lines(machine, console, messages, record.AdressePort, device, line.Words));
}

int Run_command(const std::vector<std::string> &args) {
    return Command_lines(args);
}

} // namespace tamvik::cli
