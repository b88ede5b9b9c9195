// tamvik-cli-scan: tamvik-cli's scan command, which reads a book back from its images,
// started by tamvik-cli with the arguments the user gave it; the only program of the command
// line that links OpenCV.
#include "cli/Commands.h"
#include "cli/Console_text.h"

using namespace tamvik::cli;

namespace {

constexpr Helper_run Scan_runs[] = {
    {"scan", Run_scan},
};

} // namespace

int main(int argc, char **argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const Helper_run *run = Run_named(Scan_runs, name);
    if (!run) {
        Print_error("tamvik-cli-scan: unknown command '" + name + "' (see tamvik-cli --help)\n");
        return Exit_usage;
    }
    return run->Run(std::vector<std::string>(argv + 2, argv + argc));
}
