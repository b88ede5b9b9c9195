// The machine panel of the main window, as Grbl senders have it: jog buttons with a step and
// a feed (a held step jogs until released), unlock and home with the alarm in words beside
// them, framing the roll, the overrides of a running job, and the machine's state at a glance.
#pragma once

#include "app/Form1.h"

#include <QGroupBox>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tamvik {

class Machine_panel : public QGroupBox {
  public:
    // `changed` runs after each click (the window shows what it did).
    Machine_panel(Form1 &form, QWidget *parent, std::function<void()> changed);
    // Enables the controls from the state table and the machine's state, and shows it.
    void Refresh();

  private:
    QPushButton *Jog_button(const char *name, const char *caption, char axe, int meaning);
    QPushButton *Override_button(const char *name, const char *caption, Override kind);
    double Step() const;

    Form1 &Form_;
    std::function<void()> Changed_;
    QComboBox *Step_ = nullptr;
    QDoubleSpinBox *Feed_ = nullptr;
    QSpinBox *Frame_power_ = nullptr;
    QLabel *State_ = nullptr, *Position_ = nullptr, *Feeds_ = nullptr, *Alarm_ = nullptr;
    std::vector<QPushButton *> Jogs_, Overrides_;
    QPushButton *Unlock_ = nullptr, *Home_ = nullptr, *Frame_ = nullptr;
};

} // namespace tamvik
