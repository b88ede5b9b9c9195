#include "app/Scan_dialog.h"

#include "common/Atomic_file.h"
#include "scan/Scan_book.h"
#include "scan/Scan_candidates.h"
#include "scan/Scan_midi.h"
#include "scan/Scan_report.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

#include <filesystem>

namespace tamvik {

namespace {

constexpr const char *Title = "Copy a book from scans";
constexpr const char *Found_from_holes = "Found from the holes";

QString Q(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

std::vector<std::string> Copy_book_Click(QWidget *parent, Form1 &form) {
    const QStringList images = QFileDialog::getOpenFileNames(
        parent, Title, QString(), "Images of the book (*.png *.jpg *.jpeg *.tif *.tiff)");
    if (images.isEmpty())
        return {};
    QStringList scales{Found_from_holes};
    for (const std::string &name : Scan_scale_names(form.Dossier_instruments()))
        scales << Q(name);
    bool ok = false;
    const QString scale =
        QInputDialog::getItem(parent, Title, "The book's scale:", scales, 0, false, &ok);
    if (!ok)
        return {};
    const std::filesystem::path first = images.front().toStdString();
    const QString output = QFileDialog::getSaveFileName(
        parent, Title, Q((first.parent_path() / first.stem()).string() + ".mid"),
        "MIDI files (*.mid)");
    if (output.isEmpty())
        return {};

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Scan_candidates candidates = Candidate_scales(
        form.Settings(), form.Dossier_instruments(),
        scale == Found_from_holes ? std::string() : scale.toStdString(), form.Decimal_separator());
    std::vector<std::string> paths;
    for (const QString &image : images)
        paths.push_back(image.toStdString());
    const Scan_result result = Scan_book(paths, candidates.Scales);
    QApplication::restoreOverrideCursor();
    for (const std::string &refus : candidates.Refus)
        form.Report(refus);
    for (const std::string &line : Scan_report_lines(result))
        form.Report(line);
    if (!result.Ok)
        return {};
    const std::vector<uint8_t> bytes =
        Scan_midi_bytes(result.Notes, result.Vitcarton,
                        std::filesystem::path(output.toStdString()).stem().string());
    const std::string failure = Write_file_atomically(
        output.toStdString(),
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    if (!failure.empty()) {
        form.Report(failure);
        return {};
    }
    form.Report("Written: " + output.toStdString());
    return {output.toStdString()};
}

} // namespace tamvik
