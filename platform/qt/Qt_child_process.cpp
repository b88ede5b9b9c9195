#include "platform/qt/Qt_child_process.h"

#include "common/Translation.h"

#include <QStandardPaths>
#include <QStringList>

namespace tamvik {

Qt_child_process::Qt_child_process() {
    // Connected with the process as context: nothing is raised once it is gone.
    QObject::connect(&Process_, &QIODevice::readyRead, &Process_, [this] {
        if (On_output)
            On_output();
    });
    QObject::connect(&Process_, &QProcess::finished, &Process_, [this](int, QProcess::ExitStatus) {
        if (On_finished)
            On_finished();
    });
}

// A child still running when the program ends is killed; the program waits a bounded
// moment for it to go, without running events, so that no zombie is left behind.
Qt_child_process::~Qt_child_process() {
    QObject::disconnect(&Process_, nullptr, nullptr, nullptr);
    if (Process_.state() != QProcess::NotRunning) {
        Process_.kill();
        Process_.waitForFinished(2000);
    }
}

Start_result Qt_child_process::Start(const std::string &program,
                                     const std::vector<std::string> &arguments,
                                     const std::string &folder) {
    Error_.clear();
    const QString name = QString::fromStdString(program);
    if (!name.contains('/') && QStandardPaths::findExecutable(name).isEmpty()) {
        Error_ = Fill(Tr("%1 was not found on the PATH"), program);
        return Start_result::Not_found;
    }
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    Process_.setProcessChannelMode(QProcess::MergedChannels);
    Process_.setWorkingDirectory(QString::fromStdString(folder));
    Process_.start(name, list, QIODevice::ReadOnly);
    // Waits for the exec only (QProcess's start-up pipe), which runs no events.
    if (Process_.waitForStarted(10000))
        return Start_result::Started;
    Error_ = Process_.errorString().toStdString();
    return Process_.error() == QProcess::FailedToStart && name.contains('/') &&
                   QStandardPaths::findExecutable(name).isEmpty()
               ? Start_result::Not_found
               : Start_result::Failed;
}

std::string Qt_child_process::Read_output() {
    return Process_.readAll().toStdString();
}

bool Qt_child_process::Running() {
    return Process_.state() != QProcess::NotRunning;
}

Exit_status Qt_child_process::Status() const {
    return {Process_.exitStatus() == QProcess::CrashExit, Process_.exitCode()};
}

void Qt_child_process::Kill() {
    Process_.kill();
}

} // namespace tamvik
