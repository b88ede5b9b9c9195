// tamvik: the desktop program. `tamvik FILE.mid...` opens the files as the open dialog
// would; `tamvik --help` and `tamvik --version` print without opening a window.
#include "app/Main_window.h"
#include "common/Stop_signal.h"

#include <QApplication>

#include <cstring>
#include <iostream>

static constexpr const char *Help =
    "Usage: tamvik [FILE.mid | FILE.mid.rep]...\n"
    "       tamvik --help | --version\n\n"
    "The Tamvik desktop program: makes punched cardboard music books for street organs from\n"
    "MIDI files and streams their G-code to a Grbl 1.1 machine. The files given are opened as\n"
    "File > Open midi file... opens them (a resume file FILE.mid.rep resumes a roll). The\n"
    "command line without a window is tamvik-cli.\n\n"
    "Options:\n"
    "  -h, --help                  show this help and exit\n"
    "  --version                   print the version and exit\n";

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Help;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "tamvik " << TAMVIK_VERSION << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamvik");
    QApplication::setApplicationVersion(TAMVIK_VERSION);
    tamvik::Listen_for_stop_signals(); // handled as a confirmed quit: the machine is stopped first
    tamvik::Main_window window;
    window.Start();
    window.Open_given_files(QApplication::arguments().mid(1));
    return app.exec();
}
