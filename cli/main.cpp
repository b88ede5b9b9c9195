// tamvik-cli: the program's logic behind a command line, for batch work and tests.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <iostream>

using tamvik::cli::Registered_commands;

static void Print_help() {
    std::cout << "Usage: tamvik-cli COMMAND [ARGS...]\n       tamvik-cli --version\n\nCommands:\n";
    auto commands = Registered_commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto &a, const auto &b) { return a.Name < b.Name; });
    for (const auto &command : commands)
        std::cout << "  " << command.Usage << "\n";
}

int main(int argc, char **argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const auto found = std::find_if(Registered_commands().begin(), Registered_commands().end(),
                                    [&](const auto &c) { return c.Name == name; });
    std::unique_ptr<QCoreApplication> app;
    if (found != Registered_commands().end() && found->Draws_text) {
        // Text needs fonts, so a GUI application; tamvik-cli never shows a window, so
        // without a display it runs offscreen unless the user chose a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("Tamvik");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        Print_help();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "tamvik-cli " << TAMVIK_VERSION << "\n";
        return 0;
    }
    if (found != Registered_commands().end())
        return found->Run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::cerr << "tamvik-cli: unknown command '" << args[0] << "' (see tamvik-cli --help)\n";
    return 2;
}
