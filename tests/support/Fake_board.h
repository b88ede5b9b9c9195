// fake-grbl running on a pseudo-terminal for one test, ended with the test; for the tests
// that link Qt (it starts the program with QProcess).
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace tamvik::test {

struct Fake_board {
    // Starts `program` (fake-grbl) with `options` and reads the terminal path it prints.
    Fake_board(const QString &program, const QStringList &options) {
        Process.start(program, options);
        if (Process.waitForReadyRead(5000))
            Path = Process.readLine().trimmed().toStdString();
    }
    ~Fake_board() {
        Process.kill();
        Process.waitForFinished(2000);
    }
    Fake_board(const Fake_board &) = delete;
    Fake_board &operator=(const Fake_board &) = delete;
    QProcess Process;
    std::string Path; // empty when fake-grbl did not start
};

} // namespace tamvik::test
