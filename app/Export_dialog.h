// The Export roll dialog of the File menu: PDF (printable, true size) or SVG (millimetres,
// for laser software), the paper of the PDF and the file name; OK writes the file.
#pragma once

#include "app/Form1.h"
#include "export/Export_roll.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tamvik {

class Export_dialog : public QDialog {
  public:
    Export_dialog(Form1 &form, QWidget *parent);
    // The choice the widgets show.
    Export_choice Choice() const;
    // OK: exports the roll and says in the message list what was written or why not; the
    // dialog stays open when nothing was written.
    void accept() override;

  private:
    void Format_changed();
    void Browse();

    Form1 &Form_;
    QComboBox *Format_ = nullptr;
    QComboBox *Paper_ = nullptr;
    QLineEdit *File_ = nullptr;
    QPushButton *Browse_ = nullptr;
};

// What the export reads of the main window's state.
Export_sources Sources_export(const Form1 &form);

// File > Export roll...: shows the dialog until the roll is written or the user cancels.
// Called by the main window.
void Export_roll_Click(QWidget *parent, Form1 &form);

} // namespace tamvik
