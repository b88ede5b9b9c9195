// tamvik-cli-machine: the commands of tamvik-cli that talk to the machine over its serial
// port, started by tamvik-cli with the arguments the user gave it; they wait on Qt's loop.
#include "cli/Commands.h"
#include "common/Translation.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>

using namespace tamvik::cli;

namespace {

constexpr Helper_run Machine_runs[] = {
    {"command", Run_command}, {"frame", Run_frame}, {"home", Run_home},     {"jog", Run_jog},
    {"probe", Run_probe},     {"send", Run_send},   {"unlock", Run_unlock}, {"upload", Run_upload},
};

} // namespace

int main(int argc, char **argv) {
    tamvik::Start_translation();
    // A job's messages reach a pipe or a file as they come, line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::string name = argc > 1 ? argv[1] : "";
    const Helper_run *run = Run_named(Machine_runs, name);
    if (!run) {
        std::cerr << "tamvik-cli-machine: unknown command '" << name
                  << "' (see tamvik-cli --help)\n";
        return Exit_usage;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tamvik");
    try {
        return run->Run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception &error) { // a procedure failed: said, and the run fails
        std::cerr << "tamvik-cli " << name << ": " << error.what() << "\n";
        return Exit_failure;
    }
}
