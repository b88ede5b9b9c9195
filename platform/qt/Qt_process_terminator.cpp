/*
 * Walks the numeric entries of /proc and sends SIGTERM to each other process of the same user that
 * runs this very executable, without waiting for it to end.
 */
#include "platform/qt/Qt_process_terminator.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace tamvik {

void Qt_process_terminator::Terminate_other_copies() {
    const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
    // An empty path would equal the empty target of a process whose link cannot be read, so the
    // scan must not start.
    if (self.isEmpty())
        return;
    const pid_t own_pid = getpid();
    const uid_t own_uid = getuid();
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&numeric));
        if (!numeric || pid == own_pid)
            continue;
        struct stat info {};
        const QByteArray dir = QByteArray("/proc/") + entry.toLatin1();
        // A process may have ended since the listing; its failed stat just skips it.
        if (stat(dir.constData(), &info) != 0 || info.st_uid != own_uid)
            continue;
        // The exact executable file, never a match on a name.
        if (QFileInfo(QString::fromLatin1(dir) + "/exe").symLinkTarget() == self)
            kill(pid, SIGTERM);
    }
}

} // namespace tamvik
