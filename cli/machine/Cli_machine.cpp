#include "cli/machine/Cli_machine.h"

#include "cli/machine/Port_arguments.h"

#include <iostream>

namespace tamvik::cli {

Task<Machine_opened> Open_machine(Serial_link &link, std::string command, std::string AdressePort,
                                  std::string device) {
    const std::string name = Port_name(AdressePort, device);
    const auto result = co_await link.Ouvre_et_detecte();
    if (!result) {
        std::cerr << "tamvik-cli " << command << ": cannot open " << name << " ("
                  << link.Port().Last_error() << ")\n";
        co_return Machine_opened::No_port;
    }
    if (*result != Resultat_detection::Banniere && *result != Resultat_detection::Acquittement) {
        std::cerr << "tamvik-cli " << command << ": no Grbl answered on " << name << "\n";
        co_return Machine_opened::No_grbl;
    }
    co_return Machine_opened::Grbl;
}

} // namespace tamvik::cli
