/*
 * Shows the three figures of a folding file as text fields, writes the file and sends it to the
 * machine. The texts belong to Champs_, not to the inputs: a finished edit goes through one of its
 * rules, then Refresh copies back what it holds. Generating stores the file's name in Fichier_,
 * and sending needs that name, so Send stays disabled until a file has been written.
 */
#include "app/Folding_dialog.h"

#include "app/Ui_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tamvik {

namespace {

// A field with its unit after it.
QWidget *With_unit(QWidget *parent, QLineEdit *field, const QString &unit) {
    // Adding the field to the layout makes the row its parent, in place of the dialog it was
    // created with.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    return row;
}

} // namespace

Folding_dialog::Folding_dialog(QWidget *main_window, Form1 &form, std::function<void()> changed)
    : QDialog(main_window), Form_(form), Changed_(std::move(changed)),
      Champs_(form.Decimal_separator()) {
    setObjectName("Form4");
    setWindowTitle(Qtr("Folding Gcode file figures"));
    setModal(false);
    // The dialog deletes itself when closed, so it must be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QFormLayout(this);
    Dist_plis_G_ = new QLineEdit(this);
    Dist_plis_G_->setObjectName("Dist_plis_G");
    Nb_plis_G_ = new QLineEdit(this);
    Nb_plis_G_->setObjectName("Nb_plis_G");
    L_carton_G_ = new QLineEdit(this);
    L_carton_G_->setObjectName("L_carton_G");
    // TRANSLATORS: the unit after a length field, millimetres
    const QString mm = Qtr("mm");
    layout->addRow(Qtr("Folds distance"), With_unit(this, Dist_plis_G_, mm));
    layout->addRow(Qtr("Number of folds"), Nb_plis_G_);
    layout->addRow(Qtr("Roll length"), With_unit(this, L_carton_G_, mm));
    auto *Genere = new QPushButton(Qtr("Generate file"), this);
    Genere->setObjectName("Genere");
    Genere->setAutoDefault(false); // Enter in a field ends its edit, it does not generate
    layout->addRow(Genere);
    Send_ = new QPushButton(Qtr("Send to the machine"), this);
    Send_->setObjectName("Envoie_pliage");
    // An auto-default button can be pressed by Enter in a field, which here would send the file.
    Send_->setAutoDefault(false);
    Send_->setToolTip(Qtr("Cut the fold marks of the file just written, as Punch cuts a roll"));
    Send_->setEnabled(false);
    layout->addRow(Send_);

    // This signal comes on Enter or when the field loses the focus, not at each key, so the rule
    // sees a whole text and not a half-typed number.
    connect(Dist_plis_G_, &QLineEdit::editingFinished, this,
            [this] { Edited(Dist_plis_G_, &Folding_fields::Dist_plis_G_Change); });
    connect(Nb_plis_G_, &QLineEdit::editingFinished, this,
            [this] { Edited(Nb_plis_G_, &Folding_fields::Nb_plis_G_Change); });
    connect(L_carton_G_, &QLineEdit::editingFinished, this,
            [this] { Edited(L_carton_G_, &Folding_fields::L_carton_G_Change); });
    connect(Genere, &QPushButton::clicked, this, [this] { Generate_Click(); });
    connect(Send_, &QPushButton::clicked, this, [this] { Send_Click(); });

    // The record is filled before the first Refresh, which copies its texts into the empty inputs.
    Champs_.Form_Load(Form_.Settings().longueur_pli);
    Refresh();
}

void Folding_dialog::Edited(QLineEdit *field, void (Folding_fields::*rule)(const std::string &)) {
    (Champs_.*rule)(field->text().toStdString());
    Refresh();
}

void Folding_dialog::Refresh() {
    const std::pair<QLineEdit *, const std::string *> fields[] = {
        {Dist_plis_G_, &Champs_.Dist_plis_G()},
        {Nb_plis_G_, &Champs_.Nb_plis_G()},
        {L_carton_G_, &Champs_.L_carton_G()}};
    // Only a text that differs is written, since setText would move the cursor even in an
    // unchanged field. The blocker keeps the field's own signals quiet meanwhile.
    for (const auto &[field, text] : fields)
        if (field->text().toStdString() != *text) {
            const QSignalBlocker quiet(field);
            field->setText(QString::fromStdString(*text));
        }
}

void Folding_dialog::Generate_Click() {
    // An empty name means there is no file to send. It also replaces the name from an earlier
    // success, so Send is disabled again.
    Fichier_ = Form_.Generate_folding_file(Champs_);
    Send_->setEnabled(!Fichier_.empty());
    if (Changed_)
        Changed_();
}

void Folding_dialog::Send_Click() {
    if (Fichier_.empty())
        return;
    Form_.Send_folding(Fichier_, Changed_);
    if (Changed_)
        Changed_();
}

} // namespace tamvik
