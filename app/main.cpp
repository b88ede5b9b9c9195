// tamvik: the desktop program. `tamvik FILE.mid...` opens the files as the open dialog
// would; `tamvik --help` and `tamvik --version` print without opening a window.
#include "app/Language_start.h"
#include "app/Main_window.h"
#include "common/Stop_signal.h"
#include "common/Translation.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <string>

using tamvik::Tr;

// What `tamvik --help` prints, in the user's language; the options keep their names.
static std::string Help() {
    // TRANSLATORS: keep tamvik, FILE.mid, FILE.mid.rep and the options as they are
    return std::string(Tr("Usage: tamvik [FILE.mid | FILE.mid.rep]...\n"
                          "       tamvik --help | --version")) +
           "\n\n" +
           Tr("The Tamvik desktop program: makes punched cardboard music books for street organs "
              "from\nMIDI files and streams their G-code to a Grbl 1.1 machine. The files given "
              "are opened as\nFile > Open midi file... opens them (a resume file FILE.mid.rep "
              "resumes a roll). The\ncommand line without a window is tamvik-cli.") +
           "\n\n" + Tr("Options:") + "\n" + "  -h, --help                  " +
           Tr("show this help and exit") + "\n" + "  --version                   " +
           Tr("print the version and exit") + "\n";
}

int main(int argc, char **argv) {
    tamvik::Start_translation();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Help();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "tamvik " << TAMVIK_VERSION << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamvik");
    QApplication::setApplicationVersion(TAMVIK_VERSION);
    tamvik::Start_in_chosen_language(app);
    tamvik::Listen_for_stop_signals(); // handled as a confirmed quit: the machine is stopped first
    tamvik::Main_window window;
    window.Start();
    window.Open_given_files(QApplication::arguments().mid(1));
    return app.exec();
}
