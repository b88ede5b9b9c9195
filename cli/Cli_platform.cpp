#include "cli/Cli_platform.h"

#include <QCoreApplication>

#include <iostream>

namespace tamvik::cli {

void Stdout_messages::Append(std::string_view text) {
    for (char c : text)
        if (c != '\r')
            std::cout << c;
    std::cout.flush();
}

void Stderr_dialogs::Message_box(const std::string &text) { std::cerr << Prefix << text; }

void Exec_loop() { QCoreApplication::exec(); }
void Quit_loop() { QCoreApplication::exit(0); }


} // namespace tamvik::cli
