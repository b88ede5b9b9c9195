/*
 * Builds the machine controls and keeps them in step with the link and the program's state. A
 * click goes to a Form1 handler, which checks the command again before sending, then to Changed_,
 * through which the main window redraws itself and calls Refresh here. The window also calls
 * Refresh from a timer, so the controls follow changes that no click caused. The panel keeps no
 * machine state of its own: it holds widgets, and reads the rest from Form1 each time.
 */
#include "app/Machine_panel.h"

#include "app/Program_state.h"
#include "app/Ui_text.h"
#include "machine/Grbl_codes.h"
#include "machine/Head_position.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamvik {

namespace {

// A step of 0 or less is captioned as held, the same test by which Jog_Click chooses a continuous
// jog.
QString Step_caption(double step) {
    // TRANSLATORS: a jog step: %1 millimetres
    return step > 0 ? Qtr("%1 mm").arg(QLocale().toString(step))
                    // TRANSLATORS: the jog step that moves the head while its button is held
                    : Qtr("held");
}

} // namespace

// `form` must be fully built by now, since the jog speed is read from it below, and `changed` must
// be callable, since the click handlers call it without a test.
Machine_panel::Machine_panel(Form1 &form, QWidget *parent, std::function<void()> changed)
    // TRANSLATORS: the title of the machine panel (jogs, homing, framing, overrides)
    : QGroupBox(Qtr("Machine"), parent), Form_(form), Changed_(std::move(changed)) {
    setObjectName("Machine_panel");
    auto *column = new QVBoxLayout(this);
    State_ = new QLabel(this);
    State_->setObjectName("Machine_state");
    Position_ = new QLabel(this);
    Position_->setObjectName("Machine_position");
    Feeds_ = new QLabel(this);
    Feeds_->setObjectName("Machine_feeds");
    Alarm_ = new QLabel(this);
    Alarm_->setObjectName("Machine_alarm");
    Alarm_->setWordWrap(true);
    for (QLabel *label : {State_, Position_, Feeds_, Alarm_})
        column->addWidget(label);

    auto *jogs = new QGridLayout();
    // The four buttons surround the step list at row 1, column 1: X runs up and down the panel, Y
    // from left to right.
    jogs->addWidget(Jog_button("Jog_Y_minus", "Y-", 'Y', -1), 1, 0);
    jogs->addWidget(Jog_button("Jog_X_plus", "X+", 'X', 1), 0, 1);
    jogs->addWidget(Jog_button("Jog_X_minus", "X-", 'X', -1), 2, 1);
    jogs->addWidget(Jog_button("Jog_Y_plus", "Y+", 'Y', 1), 1, 2);
    Step_ = new QComboBox(this);
    Step_->setObjectName("Jog_step");
    Step_->setToolTip(Qtr("How far a click on a jog button moves the head; \"held\" jogs until "
                          "the button is released"));
    // The number travels as the item's data, so Step() never has to parse a caption written in the
    // user's language.
    for (double step : Jog_steps)
        Step_->addItem(Step_caption(step), step);
    // Counted from 0, so this selects the third entry of Jog_steps.
    Step_->setCurrentIndex(2);
    jogs->addWidget(Step_, 1, 1);
    column->addLayout(jogs);
    auto *feed_row = new QHBoxLayout();
    Feed_ = new QDoubleSpinBox(this);
    Feed_->setObjectName("Jog_feed");
    Feed_->setToolTip(Qtr("The jogs' feed"));
    Feed_->setRange(1, 20000);
    Feed_->setDecimals(0);
    // TRANSLATORS: the unit after the jogs' feed, with its space before it
    Feed_->setSuffix(Qtr(" mm/min"));
    // Set after the range because a spin box clamps its value: under the default maximum of 99.99,
    // a speed of 3000 would be cut. It is read once here, and Refresh leaves the user's feed
    // alone.
    Feed_->setValue(Form_.Jog_speed());
    // TRANSLATORS: the label of the jogs' feed and of the feed overrides
    feed_row->addWidget(new QLabel(Qtr("Feed"), this));
    feed_row->addWidget(Feed_);
    column->addLayout(feed_row);

    auto *unlock_row = new QHBoxLayout();
    Unlock_ = new QPushButton(Qtr("Unlock"), this);
    Unlock_->setObjectName("Unlock_button");
    Unlock_->setToolTip(Qtr("Unlock: the position may be wrong; home first if you can ($X)"));
    // TRANSLATORS: the button that runs the machine's homing cycle
    Home_ = new QPushButton(Qtr("Home"), this);
    Home_->setObjectName("Home_button");
    Home_->setToolTip(Qtr("Home X as every roll does ($HX)"));
    unlock_row->addWidget(Unlock_);
    unlock_row->addWidget(Home_);
    column->addLayout(unlock_row);
    connect(Unlock_, &QPushButton::clicked, this, [this] {
        // The action comes first, so that the redraw shows its effect.
        Form_.Unlock_Click();
        Changed_();
    });
    connect(Home_, &QPushButton::clicked, this, [this] {
        Form_.Home_Click();
        Changed_();
    });

    auto *frame_row = new QHBoxLayout();
    // TRANSLATORS: the button that moves the head round the roll's rectangle
    Frame_ = new QPushButton(Qtr("Frame"), this);
    Frame_->setObjectName("Frame_button");
    Frame_->setToolTip(Qtr("Move the head round the roll's rectangle, then back where it started"));
    Frame_power_ = new QSpinBox(this);
    Frame_power_->setObjectName("Frame_power");
    Frame_power_->setToolTip(Qtr("The laser's power while framing: 0 keeps it off"));
    Frame_power_->setRange(0, 1000);
    Frame_power_->setPrefix("S ");
    frame_row->addWidget(Frame_);
    frame_row->addWidget(Frame_power_);
    column->addLayout(frame_row);
    connect(Frame_, &QPushButton::clicked, this, [this] {
        // The power is passed whatever the machine; Frame_Click uses it only for a laser and only
        // above 0.
        Form_.Frame_Click(Frame_power_->value());
        Changed_();
    });

    auto *overrides = new QGridLayout();
    overrides->addWidget(new QLabel(Qtr("Feed"), this), 0, 0);
    overrides->addWidget(Override_button("Feed_minus_10", "-10%", Override::Feed_minus_10), 0, 1);
    overrides->addWidget(Override_button("Feed_100", "100%", Override::Feed_100), 0, 2);
    overrides->addWidget(Override_button("Feed_plus_10", "+10%", Override::Feed_plus_10), 0, 3);
    // TRANSLATORS: the label of the laser power overrides
    overrides->addWidget(new QLabel(Qtr("Power"), this), 1, 0);
    overrides->addWidget(Override_button("Power_minus_10", "-10%", Override::Power_minus_10), 1, 1);
    overrides->addWidget(Override_button("Power_100", "100%", Override::Power_100), 1, 2);
    overrides->addWidget(Override_button("Power_plus_10", "+10%", Override::Power_plus_10), 1, 3);
    column->addLayout(overrides);
}

// Also adds the button to Jogs_, the list Refresh enables or greys as a group. `meaning` is the
// direction, 1 or -1.
QPushButton *Machine_panel::Jog_button(const char *name, const char *caption, char axe,
                                       int meaning) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // TRANSLATORS: %1 is the axis and the direction, as X+ or Y-
    button->setToolTip(Qtr("Jog %1 by the step chosen").arg(caption));
    // Pressed, not clicked: a held jog starts on the press and is cancelled on the release.
    connect(button, &QPushButton::pressed, this, [this, axe, meaning] {
        // Step and feed are read at the press, not when the button is made. With Y- and a step of
        // 10, Jog_Click computes -1 * 10 = -10 mm.
        Form_.Jog_Click(axe, meaning, Step(), Feed_->value());
        Changed_();
    });
    // Runs after stepped jogs too, where Fin_jog sends nothing because no held jog is marked.
    connect(button, &QPushButton::released, this, [this] { Form_.Fin_jog(); });
    Jogs_.push_back(button);
    return button;
}

// Registers the button in Overrides_, so Refresh can grey it whenever the state table refuses
// overrides.
QPushButton *Machine_panel::Override_button(const char *name, const char *caption, Override kind) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, kind] {
        Form_.Override_Click(kind);
        Changed_();
    });
    Overrides_.push_back(button);
    return button;
}

double Machine_panel::Step() const {
    return Step_->currentData().toDouble();
}

// Must not call Changed_: the window's refresh calls this method, so the two would recurse without
// end.
void Machine_panel::Refresh() {
    const Link_state &link = Form_.Link_status();
    const Grbl_status &machine = link.Reponses.Machine;
    const Program_state state = Form_.State();
    // A simulated link counts as not connected here, which greys the buttons that would move a
    // real machine.
    const bool connected = link.Connecte && !link.Simulation_active;
    const bool alarm = connected && machine.State == "Alarm";
    const bool keys = connected && Allows(state, Command::Machine_keys);
    for (QPushButton *jog : Jogs_)
        jog->setEnabled(keys && !alarm); // Grbl refuses jogs in alarm: unlock or home first
    // Left enabled in alarm, unlike the jogs, because these two are the ways out of it.
    Unlock_->setEnabled(keys);
    Home_->setEnabled(keys);
    // Needs a generated roll as well as a free machine, as the frame is traced from the roll's
    // file.
    Frame_->setEnabled(connected && Allows(state, Command::Frame) &&
                       Form_.Generation().Punch_button_enabled);
    // Follows the kind of machine alone, so the power can be set before connecting.
    Frame_power_->setEnabled(Form_.Settings().Is_laser());
    for (QPushButton *button : Overrides_)
        button->setEnabled(connected && Allows(state, Command::Overrides));

    // A link that is up but has no reported state yet also reads as not connected.
    State_->setText(connected && !machine.State.empty()
                        // TRANSLATORS: %1 is the machine's state as Grbl reports it (Idle, Run,
                        // Alarm...), kept as Grbl says it
                        ? Qtr("Grbl: %1").arg(QString::fromStdString(machine.State_text()))
                        : Qtr("Grbl: not connected"));
    const auto head = Head_position(link);
    // Three decimals in the user's locale: 12.5 shows as 12.500, or 12,500 in French. Without a
    // known position the label is emptied, so no stale one stays.
    Position_->setText(head ? "X " + QLocale().toString(head->X, 'f', 3) + "  Y " +
                                  QLocale().toString(head->Y, 'f', 3)
                            : QString());
    // Each arg fills the lowest marker left, so the calls must keep this order; the per cent sign
    // after %3 and %4 is plain text.
    Feeds_->setText(connected && !machine.State.empty()
                        // TRANSLATORS: the running job's feed %1 and laser power %2, then the
                        // overrides of both in per cent
                        ? Qtr("Feed %1 mm/min  Power %2  Overrides: feed %3%, power %4%")
                              .arg(machine.Feed)
                              .arg(machine.Spindle)
                              .arg(machine.Feed_override)
                              .arg(machine.Spindle_override)
                        : QString());
    // Three cases: no alarm gives no text, a numbered alarm gives its advice, and an alarm state
    // without a number gives the general way to unlock.
    Alarm_->setText(!alarm ? QString()
                    : machine.Last_alarm > 0
                        ? QString::fromStdString(Message_alarm_advice(machine.Last_alarm))
                        : Qtr("Grbl is locked: home it ($H) or unlock it ($X)"));
    // Hidden rather than just emptied, so the layout gives its row to the controls below.
    Alarm_->setVisible(alarm);
}

} // namespace tamvik
