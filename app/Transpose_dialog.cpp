#include "app/Transpose_dialog.h"

#include "app/Note_choices.h"
#include "app/Ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamvik {

namespace {
constexpr int Transposition_max = 48; // four octaves either way
}

Transpose_dialog::Transpose_dialog(Form1 &form, QWidget *parent) : QDialog(parent), Form_(form) {
    // TRANSLATORS: the title of Tools > Transpose...
    setWindowTitle(Qtr("Transpose"));
    setObjectName("Transpose_dialog");
    const Reglages_values valeurs = Read_values(form.Settings());
    auto *column = new QVBoxLayout(this);
    auto *fields = new QFormLayout();
    Transposition_ = new QSpinBox(this);
    Transposition_->setObjectName("Transposition");
    Transposition_->setRange(-Transposition_max, Transposition_max);
    // TRANSLATORS: the unit after the transposition, with its space before it
    Transposition_->setSuffix(Qtr(" semitones"));
    Transposition_->setValue(valeurs.Transposition);
    fields->addRow(Qtr("Transposition"), Transposition_);
    column->addLayout(fields);
    Without_percussions_ = new QCheckBox(Qtr("Leave out MIDI channel 10 (percussion)"), this);
    Without_percussions_->setObjectName("Sans_percussions");
    Without_percussions_->setChecked(valeurs.Without_percussions);
    column->addWidget(Without_percussions_);
    Merge_overlaps_ = new QCheckBox(Qtr("Merge notes that overlap or touch on a track"), this);
    Merge_overlaps_->setObjectName("Merge_overlaps");
    Merge_overlaps_->setChecked(valeurs.Merge_overlaps);
    column->addWidget(Merge_overlaps_);
    auto *roll = new QFormLayout();
    Min_gap_ = new QDoubleSpinBox(this);
    Min_gap_->setObjectName("Min_gap");
    Min_gap_->setRange(0, Min_gap_max);
    Min_gap_->setDecimals(2);
    Min_gap_->setSingleStep(0.1);
    // TRANSLATORS: the unit after a length, millimetres, with its space before it
    Min_gap_->setSuffix(Qtr(" mm"));
    // TRANSLATORS: no cardboard asked between repeated notes
    Min_gap_->setSpecialValueText(Qtr("off"));
    Min_gap_->setValue(valeurs.Min_gap);
    roll->addRow(Qtr("Cardboard between repeats"), Min_gap_);
    Cutting_order_ = new QComboBox(this);
    Cutting_order_->setObjectName("Cutting_order");
    // TRANSLATORS: a cutting order: band after band across the roll
    Cutting_order_->addItem(Qtr("bands"));
    // TRANSLATORS: a cutting order: the holes by the shortest path, still forward
    Cutting_order_->addItem(Qtr("shortest"));
    Cutting_order_->setCurrentIndex(valeurs.Shortest_order ? 1 : 0);
    roll->addRow(Qtr("Cutting order"), Cutting_order_);
    column->addLayout(roll);
    auto *note =
        new QLabel(Qtr("Every note is moved before its track is looked up in the scale. A note "
                       "followed on its track by less cardboard than asked is shortened, never "
                       "below 2 mm (one strike on the punch). The shortest order still cuts the "
                       "roll forward, within the optimising width."),
                   this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Transpose_buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void Transpose_dialog::accept() {
    Form_.Apply_notes_choice({Transposition_->value(), Without_percussions_->isChecked(),
                              Merge_overlaps_->isChecked(), Min_gap_->value(),
                              Cutting_order_->currentIndex() == 1});
    QDialog::accept();
}

void Transpose_Click(QWidget *parent, Form1 &form) {
    // Opened, not run: nothing else waits inside it.
    auto *dialog = new Transpose_dialog(form, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace tamvik
