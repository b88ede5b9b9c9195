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

void Qt_dialogs::Input_box(const std::string &prompt, const std::string &title,
                           const std::string &default_answer,
                           std::function<void(std::string)> answer) {
    // Opened, not run, as the other boxes: the text comes back from the event loop.
    auto *box = new QInputDialog(Parent_);
    box->setObjectName("Input_box");
    box->setWindowTitle(QString::fromStdString(title));
    box->setLabelText(QString::fromStdString(prompt));
    box->setTextValue(QString::fromStdString(default_answer));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(
        box, &QInputDialog::finished, box, [box, answer = std::move(answer)](int result) {
            answer(result == QDialog::Accepted ? box->textValue().toStdString() : std::string());
        });
    box->open();
}

namespace {

// Qt's open dialog reads a typed name with quotes as a list of quoted names: a name that
// names an existing file as it was typed is taken as it stands.
class Open_dialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;
    QStringList Literal; // the file typed, when taken as it stands

    void accept() override {
        if (const auto *name = findChild<QLineEdit *>("fileNameEdit");
            name && name->text().contains('"')) {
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

void Qt_dialogs::Open_files(const std::vector<File_filter> &filters, const std::string &folder,
                            std::function<void(Open_choice)> answer) {
    // Qt reads the patterns of an entry from its last bracketed group.
    QStringList entries;
    for (const File_filter &filter : filters) {
        QStringList patterns;
        for (const std::string &pattern : filter.Patterns)
            patterns << QString::fromStdString(pattern);
        entries << QString::fromStdString(filter.Caption) + " (" + patterns.join(' ') + ")";
    }
    auto *dialog =
        new Open_dialog(Parent_, QString(), QString::fromStdString(folder), entries.join(";;"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->selectNameFilter(entries.value(0));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    // Opened, not run: the choice comes back from the event loop, where a job goes on.
    QObject::connect(
        dialog, &QFileDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
            Open_choice choice;
            if (result == QDialog::Accepted) {
                const QStringList paths =
                    dialog->Literal.isEmpty() ? dialog->selectedFiles() : dialog->Literal;
                for (const QString &path : paths)
                    choice.Paths.push_back(path.toStdString());
                if (!paths.isEmpty())
                    choice.Title = QFileInfo(paths.front()).fileName().toStdString();
            }
            answer(std::move(choice));
        });
    dialog->open();
}

} // namespace tamvik
