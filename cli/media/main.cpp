// tamvik-cli-media: the commands of tamvik-cli that draw, print or play the roll, started by
// tamvik-cli with the arguments the user gave it; the only program of the command line that
// links Qt Gui and the synthesizer.
#include "cli/Commands.h"
#include "cli/Media_commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <memory>

using namespace tamvik::cli;

int main(int argc, char **argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const auto found = std::find_if(Registered_commands().begin(), Registered_commands().end(),
                                    [&](const auto &c) { return c.Name == name; });
    if (found == Registered_commands().end()) {
        std::cerr << "tamvik-cli-media: unknown command '" << name << "' (see tamvik-cli --help)\n";
        return 2;
    }
    std::unique_ptr<QCoreApplication> app;
    if (Media_command_named(name)->Draws_text) {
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
