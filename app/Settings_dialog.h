// The settings dialog (Form2) as a window: three groups of rows, each a caption, an input
// and a unit, laid out by machine type and scale; every edit goes through the change rules.
// Its rows are the settings table's (Settings_table).
#pragma once

#include "app/Form1.h"
#include "platform/Settings_store.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tamvik {

struct Setting_row;

class Settings_dialog : public QDialog {
  public:
    // Not modal, at the right edge of `main_window`. `changed` runs after every edit (the
    // main window shows what the edit started). The language chosen goes into `store`.
    Settings_dialog(QWidget *main_window, Form1 &form, Settings_store &store,
                    std::function<void()> changed);

    // Shows the dialog inputs' texts and lays the rows out for the machine type and scale.
    void Refresh();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes it as the close button does

  private:
    // One row: caption, input and unit, shown or hidden together.
    struct Row {
        const Setting_row *Of = nullptr;
        QLabel *Caption = nullptr;
        QWidget *Input = nullptr;
        QLabel *Unit = nullptr;
        void Show(bool shown) const;
        void Place(int top_twips) const;
    };
    QWidget *Add_input(QGroupBox *group, const Setting_row &setting);
    QLineEdit *Add_field(QGroupBox *group, const Setting_row &setting);
    QComboBox *Add_list(QGroupBox *group, const Setting_row &setting);
    void Add_language_row();
    void Relayout();
    void Edited();

    Form1 &Form_;
    std::function<void()> Changed_;
    QGroupBox *Machine_ = nullptr, *Gcode_ = nullptr, *Punch_ = nullptr;
    std::vector<Row> Rows_; // by group, then top to bottom
    std::vector<std::pair<QLineEdit *, const Setting_row *>> Fields_;
    std::vector<std::pair<QComboBox *, const Setting_row *>> Lists_;
    QComboBox *Standard_list_ = nullptr;
    QCheckBox *Gen_entete_box_ = nullptr;
    Settings_store &Store_;
    QLabel *Language_caption_ = nullptr;
    QComboBox *Language_list_ = nullptr;
    int Shown_layout_ = -1; // the machine type and scale the rows are laid out for
};

} // namespace tamvik
