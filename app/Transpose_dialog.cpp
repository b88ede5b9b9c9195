#include "app/Transpose_dialog.h"

#include "app/Note_choices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamvik {

namespace {
constexpr int Transposition_max = 48; // four octaves either way
}

Transpose_dialog::Transpose_dialog(Form1 &form, QWidget *parent) : QDialog(parent), Form_(form) {
    setWindowTitle("Transpose");
    setObjectName("Transpose_dialog");
    const Reglages_valeurs valeurs = Lit_valeurs(form.Record);
    auto *column = new QVBoxLayout(this);
    auto *fields = new QFormLayout();
    Transposition_ = new QSpinBox(this);
    Transposition_->setObjectName("Transposition");
    Transposition_->setRange(-Transposition_max, Transposition_max);
    Transposition_->setSuffix(" semitones");
    Transposition_->setValue(valeurs.Transposition);
    fields->addRow("Transposition", Transposition_);
    column->addLayout(fields);
    Sans_percussions_ = new QCheckBox("Leave out MIDI channel 10 (percussion)", this);
    Sans_percussions_->setObjectName("Sans_percussions");
    Sans_percussions_->setChecked(valeurs.Sans_percussions);
    column->addWidget(Sans_percussions_);
    auto *note = new QLabel("Every note is moved before its track is looked up in the scale.", this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Transpose_buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void Transpose_dialog::accept() {
    Applique_choix_notes(Form_, Transposition_->value(), Sans_percussions_->isChecked());
    QDialog::accept();
}

void Transpose_Click(QWidget *parent, Form1 &form) {
    Transpose_dialog dialog(form, parent);
    dialog.exec();
}

} // namespace tamvik
