// The settings dialog (Form2) as a window: three groups of rows, each a caption, an input
// and a unit, laid out by machine type and scale; every edit goes through the change rules.
#pragma once

#include "app/Form1.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tamvik {

class Settings_dialog : public QDialog {
  public:
    // Not modal, at the right edge of `main_window`. `changed` runs after every edit (the
    // main window shows what the edit started).
    Settings_dialog(QWidget *main_window, Form1 &form, std::function<void()> changed);

    // Shows the dialog inputs' texts and lays the rows out for the machine type and scale.
    void Refresh();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes it as the close button does

  private:
    // One row: caption, input and unit, shown or hidden together.
    struct Row {
        QLabel *Caption = nullptr;
        QWidget *Input = nullptr;
        QLabel *Unit = nullptr;
        void Show(bool shown) const;
        void Place(int top_twips) const;
    };
    Row Add_row(QGroupBox *group, const char *caption, QWidget *input, const char *unit,
                const char *tooltip);
    QLineEdit *Add_field(QGroupBox *group, const char *name, const char *caption, const char *unit,
                         const char *tooltip, void (Form2::*rule)(const std::string &), Row &row);
    QComboBox *Add_list(QGroupBox *group, const char *name, const char *caption,
                        const char *tooltip, std::vector<const char *> entries, Row &row);
    void Relayout();
    void Edited();

    Form1 &Form_;
    std::function<void()> Changed_;
    QGroupBox *Machine_ = nullptr, *Gcode_ = nullptr, *Punch_ = nullptr;
    Row Type_machine_, VitesseF_, OrigineX_, Laser_mode_, L_poincon_, Laser_power_;
    Row Fourchette_, Gen_entete_;
    Row Standard_, Vitcarton_, Ldecoupe_, BassesKW_, Dist_notes_, Talon_, Lgponts_, Dist_ponts_;
    std::vector<std::pair<QLineEdit *, std::string Form2_inputs::*>> Fields_;
    QComboBox *Type_machine_list_ = nullptr, *Laser_mode_list_ = nullptr, *Standard_list_ = nullptr;
    QCheckBox *Gen_entete_box_ = nullptr;
    int Shown_layout_ = -1; // the machine type and scale the rows are laid out for
};

} // namespace tamvik
