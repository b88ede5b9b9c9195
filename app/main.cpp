// tamvik: the desktop program. `tamvik FILE.mid...` opens the files as the open dialog
// would; `tamvik --version` prints the version without opening a window.
#include "app/Main_window.h"
#include "common/Stop_signal.h"

#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char **argv) {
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
