// tamvik-cli home: Grbl's homing cycle of every axis ($H), or of one (--axis X: $HX, as every
// roll's header homes).
#include "cli/Commands.h"
#include "cli/machine/Machine_line.h"
#include "common/Translation.h"

namespace tamvik::cli {

int Run_home(const std::vector<std::string> &args) {
    return Run_machine_line("home", args, [](const Command_line &line, std::string &grbl_line) {
        grbl_line = "$H";
        if (const auto given = line.Value("--axis")) {
            const std::optional<char> axis = Axis_named(*given);
            if (!axis)
                // TRANSLATORS: %1 is the value the user gave
                return Fill(Tr("--axis takes X or Y, not '%1'"), *given);
            grbl_line += *axis;
        }
        return std::string();
    });
}

} // namespace tamvik::cli
