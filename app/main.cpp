// tamvik: the desktop program.
#include "app/Main_window.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamvik");
    tamvik::Main_window window;
    window.Start();
    return app.exec();
}
