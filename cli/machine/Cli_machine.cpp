/*
 * Opens the port and waits for Grbl's detection, giving one of three results. The port address and
 * device serve only to name the port in errors; the link itself does the opening.
 */
#include "cli/machine/Cli_machine.h"

#include "cli/machine/Port_arguments.h"
#include "common/Translation.h"

#include <iostream>

namespace tamvik::cli {

// The strings are taken by value because the coroutine still needs them after its wait; `link`
// must outlive it.
Task<Machine_opened> Open_machine(Serial_link &link, std::string command, std::string AdressePort,
                                  std::string device) {
    const std::string name = Port_name(AdressePort, device);
    const auto result = co_await link.Open_and_detect();
    if (!result) {
        // TRANSLATORS: %1 is the port ("port 3" or a device path), %2 the system's reason
        const char *text = Tr("cannot open %1 (%2)");
        std::cerr << "tamvik-cli " << command << ": " << Fill(text, name, link.Port().Last_error())
                  << "\n";
        co_return Machine_opened::No_port;
    }
    // Either a banner or an acknowledgement proves Grbl is there.
    if (*result != Detection_result::Banner && *result != Detection_result::Acknowledgement) {
        std::cerr << "tamvik-cli " << command << ": " << Fill(Tr("no Grbl answered on %1"), name)
                  << "\n";
        co_return Machine_opened::No_grbl;
    }
    co_return Machine_opened::Grbl;
}

} // namespace tamvik::cli
