#include "app/Export_dialog.h"

#include "app/Ui_text.h"
#include "export/Pages_roll.h"
#include "platform/qt/Qt_pdf_writer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamvik {

namespace {

const char *Extension(Format_export format) {
    return format == Format_export::Pdf ? ".pdf" : ".svg";
}

// The piece's own folder and name, with the format's extension instead of ".mid".
QString Suggested_file(const Form1 &form, Format_export format) {
    if (form.Piece().Fichier_midi.empty())
        return QDir(QString::fromStdString(form.Dossier_documents()))
            .filePath(QString("roll") + Extension(format));
    const QFileInfo midi(QString::fromStdString(form.Piece().Fichier_midi));
    return midi.dir().filePath(midi.completeBaseName() + Extension(format));
}

} // namespace

Export_sources Sources_export(const Form1 &form) {
    return {form.Events(), form.Generation(), form.Settings(), form.Scale(), form.Piece()};
}

Export_dialog::Export_dialog(Form1 &form, QWidget *parent) : QDialog(parent), Form_(form) {
    setWindowTitle(Qtr("Export roll"));
    setObjectName("Export_dialog");
    auto *column = new QVBoxLayout(this);
    auto *fields = new QFormLayout();
    Format_ = new QComboBox(this);
    Format_->setObjectName("Export_format");
    Format_->addItem(Qtr("PDF: printable at true size"));
    Format_->addItem(Qtr("SVG: millimetres, for laser software"));
    // TRANSLATORS: the export's file format, PDF or SVG
    fields->addRow(Qtr("Format"), Format_);
    Paper_ = new QComboBox(this);
    Paper_->setObjectName("Export_paper");
    for (const Paper &paper : Papers())
        Paper_->addItem(paper.Name);
    // TRANSLATORS: the paper size the PDF is printed on (A4, Letter)
    fields->addRow(Qtr("Paper"), Paper_);
    auto *file_row = new QHBoxLayout();
    File_ = new QLineEdit(Suggested_file(form, Format_export::Pdf), this);
    File_->setObjectName("Export_file");
    File_->setMinimumWidth(360);
    Browse_ = new QPushButton(Qtr("Browse..."), this);
    Browse_->setObjectName("Export_browse");
    file_row->addWidget(File_, 1);
    file_row->addWidget(Browse_);
    // TRANSLATORS: the file the roll is exported to
    fields->addRow(Qtr("File"), file_row);
    column->addLayout(fields);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Export_buttons");
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Format_, &QComboBox::currentIndexChanged, this, [this] { Format_changed(); });
    connect(Browse_, &QPushButton::clicked, this, [this] { Browse(); });
}

Export_choice Export_dialog::Choice() const {
    Export_choice choice;
    choice.Format = Format_->currentIndex() == 1 ? Format_export::Svg : Format_export::Pdf;
    choice.Paper_name = Paper_->currentText().toStdString();
    choice.File = File_->text().trimmed().toStdString();
    return choice;
}

void Export_dialog::Format_changed() {
    const Format_export format = Choice().Format;
    Paper_->setEnabled(format == Format_export::Pdf);
    // The file name follows the format when it still ends with the other one's extension.
    QString name = File_->text();
    const QString other =
        Extension(format == Format_export::Pdf ? Format_export::Svg : Format_export::Pdf);
    if (name.endsWith(other, Qt::CaseInsensitive)) {
        name.chop(other.size());
        File_->setText(name + Extension(format));
    }
}

void Export_dialog::Browse() {
    const bool pdf = Choice().Format == Format_export::Pdf;
    // Opened, not run: the answer comes back from the event loop, where a job goes on.
    auto *files = new QFileDialog(this, Qtr("Export roll"), File_->text(),
                                  pdf ? Qtr("PDF files (*.pdf)") : Qtr("SVG files (*.svg)"));
    files->setObjectName("Export_file");
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setAttribute(Qt::WA_DeleteOnClose);
    connect(files, &QFileDialog::fileSelected, this, [this](const QString &chosen) {
        if (!chosen.isEmpty())
            File_->setText(chosen);
    });
    files->open();
}

void Export_dialog::accept() {
    Qt_pdf_writer pdf;
    const Export_result result = Export_roll(Sources_export(Form_), Choice(), pdf);
    Form_.Report(result.Message);
    if (result.Ok)
        QDialog::accept();
}

void Export_roll_Click(QWidget *parent, Form1 &form) {
    // Modal over the window but opened, not run: a job streaming meanwhile stays on the
    // program's one event loop.
    auto *dialog = new Export_dialog(form, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace tamvik
