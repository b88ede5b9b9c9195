#include "platform/qt/Qt_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

namespace tamvik {

void Qt_dialogs::Message_box(const std::string &text) {
    // Shown modal over the window and left to the user: nothing waits for its OK, so no
    // event loop runs inside the handler that said it.
    auto *box = new QMessageBox(QMessageBox::Information, "Tamvik", QString::fromStdString(text),
                                QMessageBox::Ok, Parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void Qt_dialogs::Yes_no(const std::string &text, std::function<void(bool)> answer) {
    // Modal over the window, but opened, not run: the answer comes back from the event loop.
    auto *box = new QMessageBox(QMessageBox::Question, "Tamvik", QString::fromStdString(text),
                                QMessageBox::Yes | QMessageBox::No, Parent_);
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(answer)] {
        answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->open();
}

std::string Qt_dialogs::Input_box(const std::string &prompt, const std::string &title,
                                  const std::string &default_answer) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(Parent_, QString::fromStdString(title), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString::fromStdString(default_answer), &ok);
    return ok ? answer.toStdString() : std::string();
}

namespace {

// Qt's open dialog reads a typed name with quotes as a list of quoted names: a name that
// names an existing file as it was typed is taken as it stands.
class Open_dialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;
    QStringList Literal; // the file typed, when taken as it stands

    void accept() override {
        if (const auto *name = findChild<QLineEdit *>("fileNameEdit"); name && name->text().contains('"')) {
            const QFileInfo typed(directory(), name->text());
            if (typed.isFile()) {
                Literal = {typed.absoluteFilePath()};
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

Open_choice Qt_dialogs::Open_files(const std::vector<File_filter> &filters,
                                   const std::string &folder) {
    // Qt reads the patterns of an entry from its last bracketed group.
    QStringList entries;
    for (const File_filter &filter : filters) {
        QStringList patterns;
        for (const std::string &pattern : filter.Patterns)
            patterns << QString::fromStdString(pattern);
        entries << QString::fromStdString(filter.Caption) + " (" + patterns.join(' ') + ")";
    }
    Open_dialog dialog(Parent_, QString(), QString::fromStdString(folder), entries.join(";;"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.selectNameFilter(entries.value(0));
    Open_choice choice;
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    const QStringList paths = dialog.Literal.isEmpty() ? dialog.selectedFiles() : dialog.Literal;
    for (const QString &path : paths)
        choice.Paths.push_back(path.toStdString());
    if (!paths.isEmpty())
        choice.Title = QFileInfo(paths.front()).fileName().toStdString();
    return choice;
}

} // namespace tamvik
