// tamvik: the desktop program. `tamvik FILE.mid...` opens the files as the open dialog
// would; `tamvik --help` and `tamvik --version` print without opening a window.
#include "app/Language_choice.h"
#include "app/Main_window.h"
#include "common/Stop_signal.h"
#include "common/Translation.h"
#include "platform/qt/Qt_settings_store.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

// Qt's own texts (standard buttons, the file dialog) in the user's language, from the
// system's Qt catalogues; they stay English when there is none for it.
static void Install_qt_translations(QApplication &app) {
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
}

// The language chosen in the settings, for the texts and the numbers' conventions alike.
static void Apply_chosen_language() {
    tamvik::Qt_settings_store store;
    const std::string language = tamvik::Chosen_language(store);
    if (language.empty())
        return;
    tamvik::Start_translation(language);
    QLocale::setDefault(QLocale(QString::fromStdString(language)));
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
    Apply_chosen_language();
    Install_qt_translations(app);
    tamvik::Listen_for_stop_signals(); // handled as a confirmed quit: the machine is stopped first
    tamvik::Main_window window;
    window.Start();
    window.Open_given_files(QApplication::arguments().mid(1));
    return app.exec();
}
