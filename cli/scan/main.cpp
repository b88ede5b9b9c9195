// tamvik-cli-scan: tamvik-cli's scan command, which reads a book back from its images,
// started by tamvik-cli with the arguments the user gave it, and by the window's Copy a book
// from scans; the only program that links OpenCV.
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "common/Translation.h"

using namespace tamvik;
using namespace tamvik::cli;

namespace {

constexpr Helper_run Scan_runs[] = {
    {"scan", Run_scan},
};

} // namespace

int main(int argc, char **argv) {
    Start_translation();
    const std::string name = argc > 1 ? argv[1] : "";
    const Helper_run *run = Run_named(Scan_runs, name);
    if (!run) {
        Print_error(
            Fill(Tr("tamvik-cli-scan: unknown command '%1' (see tamvik-cli --help)"), name) + "\n");
        return Exit_usage;
    }
    return run->Run(std::vector<std::string>(argv + 2, argv + argc));
}
