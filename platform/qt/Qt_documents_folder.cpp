/*
 * Takes the documents folder from Qt's standard paths, or the home when Qt gives none, without its
 * trailing separators.
 */
#include "platform/qt/Qt_documents_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace tamvik {

std::string Qt_documents_folder::Path() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        path = QDir::homePath();
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path.toStdString();
}

bool Qt_documents_folder::Ensure_folder(const std::string &path) {
    // Missing parents are created too, and an existing folder counts as success.
    return QDir().mkpath(QString::fromStdString(path));
}

} // namespace tamvik
