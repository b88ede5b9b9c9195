// fake-grbl started on a pseudo-terminal for one test, with port N of the program pointed
// at it; killed at the end of the test.
#pragma once

#include "platform/qt/Serial_device_rule.h"

#include <QProcess>
#include <QStringList>

#include <string>

namespace tamvik::test {

struct Fake_board {
    Fake_board(const QString &program, int port_number, const QStringList &options) {
        Process.start(program, options);
        if (Process.waitForReadyRead(5000))
            Path = Process.readLine().trimmed().toStdString();
        Set_serial_device_override(port_number, Path);
    }
    ~Fake_board() {
        Process.kill();
        Process.waitForFinished(2000);
    }
    QProcess Process;
    std::string Path;
};

} // namespace tamvik::test
