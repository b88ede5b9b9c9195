/*
 * Keeps the recent files as one text in the settings store, one path per line, and filters a drop
 * down to the files the program can open. Remembering a path reads the list, edits it and writes
 * it back whole.
 */
#include "app/Recent_files.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace tamvik {

namespace {

constexpr const char *Section = "Recent";
constexpr const char *Key = "Files";

} // namespace

std::vector<std::string> Recent_files(Settings_store &store) {
    std::vector<std::string> files;
    const std::string text = store.Read(Section, Key, "").value_or("");
    size_t start = 0;
    while (start < text.size() && files.size() < Recent_files_max) {
        // The last path has no line break after it, so find returns npos and the text's size ends
        // it. Empty lines are skipped: "a\n\nb" gives "a" and "b".
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            files.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

void Remember_recent_file(Settings_store &store, const std::string &path) {
    std::vector<std::string> files = Recent_files(store);
    // Erasing before inserting moves a path already listed to the front instead of doubling it.
    // Paths are compared as exact text.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > Recent_files_max)
        files.resize(Recent_files_max);
    std::string text;
    for (const std::string &file : files)
        text += (text.empty() ? "" : "\n") + file;
    store.Write(Section, Key, text);
}

std::vector<std::string> Dropped_pieces(const QMimeData *data) {
    std::vector<std::string> pieces;
    if (!data || !data->hasUrls())
        return pieces;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        const QString suffix = file.suffix().toLower();
        if (file.isFile() &&
            (suffix == "mid" || suffix == "midi" || suffix == "kar" || suffix == "rep"))
            pieces.push_back(file.absoluteFilePath().toStdString());
    }
    return pieces;
}

} // namespace tamvik
