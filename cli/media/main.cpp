// tamvik-cli-media: the commands of tamvik-cli that draw, print or play the roll, started by
// tamvik-cli with the arguments the user gave it; the only program of the command line that
// links Qt Gui and the synthesizer.
#include "cli/Commands.h"
#include "common/Translation.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>

using namespace tamvik::cli;

namespace {

constexpr Helper_run Media_runs[] = {
    {"export", Run_export},
    {"play", Run_play},
    {"render", Run_render},
};

// The printed roll has text, which needs fonts, so a GUI application (offscreen).
bool Draws_text(std::string_view command) {
    return command == "export";
}

} // namespace

int main(int argc, char **argv) {
    tamvik::Start_translation();
    // A playback's messages reach a pipe or a file as they come, line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::string name = argc > 1 ? argv[1] : "";
    const Helper_run *run = Run_named(Media_runs, name);
    if (!run) {
        std::cerr << tamvik::Fill(
                         tamvik::Tr("tamvik-cli-media: unknown command '%1' (see tamvik-cli "
                                    "--help)"),
                         name)
                  << "\n";
        return Exit_usage;
    }
    std::unique_ptr<QCoreApplication> app;
    if (Draws_text(name)) {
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
    return run->Run(args);
}
