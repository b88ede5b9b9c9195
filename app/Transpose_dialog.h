// The Transpose dialog of the Tools menu: a transposition in semitones, a box that leaves
// out MIDI channel 10 (percussion), the merge of overlapping notes, the cardboard kept
// between repeats and the cutting order; OK applies them to the open piece.
#pragma once

#include "app/Form1.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace tamvik {

class Transpose_dialog : public QDialog {
  public:
    Transpose_dialog(Form1 &form, QWidget *parent);
    // OK: the choices into the settings and a new generation (Apply_notes_choice).
    void accept() override;

  private:
    Form1 &Form_;
    QSpinBox *Transposition_ = nullptr;
    QCheckBox *Without_percussions_ = nullptr;
    QCheckBox *Merge_overlaps_ = nullptr;
    QDoubleSpinBox *Min_gap_ = nullptr;
    QComboBox *Cutting_order_ = nullptr;
};

// Tools > Transpose...: shows the dialog until OK or Cancel. Called by the main window.
void Transpose_Click(QWidget *parent, Form1 &form);

} // namespace tamvik
