// The yardstick of tamvik-cli's start: a program that starts Qt's core library and reads
// one setting, and does nothing else.
#include <QCoreApplication>
#include <QSettings>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tamvik");
    return QSettings().value("Startup/Standard").toString() == "\x01" ? 1 : 0;
}
