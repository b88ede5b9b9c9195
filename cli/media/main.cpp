// tamvik-cli-media: the commands of tamvik-cli that draw, print or play the roll, started by
// tamvik-cli with the arguments the user gave it; the only program of the command line that
// links Qt Gui and the synthesizer.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>

using namespace tamvik::cli;

namespace {

// The commands of tamvik-cli's table that it leaves to this helper, and how each runs.
struct Media_run {
    std::string_view Name;
    bool Draws_text; // needs fonts, so a GUI application (offscreen): the printed roll
    Command_run Run;
};

constexpr Media_run Media_runs[] = {
    {"export", true, Run_export},
    {"play", false, Run_play},
    {"render", false, Run_render},
};

} // namespace

int main(int argc, char **argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const auto found = std::find_if(std::begin(Media_runs), std::end(Media_runs),
                                    [&](const Media_run &run) { return run.Name == name; });
    if (found == std::end(Media_runs)) {
        std::cerr << "tamvik-cli-media: unknown command '" << name << "' (see tamvik-cli --help)\n";
        return 2;
    }
    std::unique_ptr<QCoreApplication> app;
    if (found->Draws_text) {
        // Text needs fonts, so a GUI application; no window is ever shown, so without a
        // display it runs offscreen unless the user chose a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("Tamvik");
    const std::vector<std::string> args(argv + 2, argv + argc);
    return found->Run(args);
}
