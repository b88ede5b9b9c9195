// The folding-file dialog (Form4): the fold distance, the number of folds and the roll
// length, kept consistent, and the button that writes the folding file.
#pragma once

#include "app/Form1.h"
#include "layout/Fichier_pliage.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tamvik {

class Folding_dialog : public QDialog {
  public:
    // Not modal; its fields start from the scale's fold length. `changed` runs after the
    // file is written (the main window shows the report).
    Folding_dialog(QWidget *main_window, Form1 &form, std::function<void()> changed);

  private:
    // A field's edit is done (Enter, or the focus leaves it): its rule runs.
    void Edited(QLineEdit *field, void (Folding_fields::*rule)(const std::string &));
    void Refresh();
    void Generate_Click();
    // Streams the file just written to the machine.
    void Send_Click();

    Form1 &Form_;
    std::function<void()> Changed_;
    Folding_fields Champs_;
    QLineEdit *Dist_plis_G_ = nullptr, *Nb_plis_G_ = nullptr, *L_carton_G_ = nullptr;
    QPushButton *Send_ = nullptr; // enabled once a file was written
    std::string Fichier_;         // the file last written
};

} // namespace tamvik
