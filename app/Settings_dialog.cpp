/*
 * Builds a row of widgets for each settings-table entry that belongs to a dialog group and keeps
 * them in step with the inputs held by the form's Form2. An edit goes from a widget's signal to a
 * Form2 method, then Edited runs the owner's callback or, without one, Refresh. Refresh writes the
 * inputs back into the widgets with their signals blocked, so that showing a value does not count
 * as an edit, and ends in Relayout, which places the rows for the machine type and scale. The
 * language row stands apart and writes straight to the settings store.
 */
#include "app/Settings_dialog.h"

#include "app/Language_choice.h"
#include "app/Ui_text.h"
#include "settings/Built_in_scales.h"
#include "settings/Settings_table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <utility>

namespace tamvik {

namespace {

// The layout is given in twips (1/1440 inch); one pixel stands for this many.
constexpr int Twips_per_pixel = 10;
// Whole-number division drops the rest: 3525 twips give 352 pixels.
int Px(int twips) {
    return twips / Twips_per_pixel;
}

constexpr int Inside_width = 3525; // inside width of the dialog
// Shown rows therefore have their tops at 300, 660, 1020 and so on, in twips within their group.
constexpr int Line_step = 360;     // from one row to the next
constexpr int First_line = 300;    // the first row below the group's caption

// Heights and tops of the groups for the machine type and scale.
struct Group_geometry {
    // Relayout uses Top_1 and Top_3 as the heights of the first and third groups, and Start_2 and
    // Start_3 as the tops of the second and third.
    int Top_1, Top_3, Start_2, Start_3;
    // The bottom of the third group plus a margin: for a punch on another scale than Kestrow_name,
    // 3110 + 2505 + 535 = 6150. Relayout adds one Line_step to it for the language row.
    int Height() const { return Start_3 + Top_3 + 535; }
};

// A laser makes the first group 400 twips taller and moves the two below down by the same 400. The
// third group grows by one Line_step of 360 for a laser and by another for the kestrow scale:
// 2505, 2865 or 3225.
Group_geometry Geometry_for(bool laser, bool kestrow) {
    Group_geometry g;
    g.Top_1 = laser ? 2245 : 1845;
    g.Start_2 = laser ? 2430 : 2030;
    g.Start_3 = laser ? 3510 : 3110;
    g.Top_3 = laser ? (kestrow ? 3225 : 2865) : (kestrow ? 2865 : 2505);
    return g;
}

QString Q(const std::string &text) {
    return QString::fromStdString(text);
}

// Refresh runs after each keystroke, and setText would send the cursor to the end, so a field that
// already holds the text is left alone.
void Set_text(QLineEdit *field, const std::string &text) {
    if (field->text().toStdString() != text) {
        const QSignalBlocker quiet(field);
        field->setText(Q(text));
    }
}

// The blocker is needed here: setEditText emits the same signals as typing, and those are
// connected to the change rules. It has an effect only on an editable list, which Add_list makes.
void Set_text(QComboBox *list, const std::string &text) {
    if (list->currentText().toStdString() != text) {
        const QSignalBlocker quiet(list);
        list->setEditText(Q(text));
    }
}

} // namespace

void Settings_dialog::Row::Show(bool shown) const {
    // The casts bring the pointers to one type, as the braced list requires. Unit is null in a row
    // without a unit.
    for (QWidget *part : {static_cast<QWidget *>(Caption), Input, static_cast<QWidget *>(Unit)})
        if (part)
            part->setVisible(shown);
}

void Settings_dialog::Row::Place(int top) const {
    // Caption, input and unit columns; an input without a unit (a list) takes both.
    Caption->setGeometry(Px(120), Px(top), Px(1730), Px(300));
    // Both widths end at the same right edge: 1880 + 1490 = 3370, and with a unit its label runs
    // from 2730 to 2730 + 640 = 3370.
    Input->setGeometry(Px(1880), Px(top), Px(Unit ? 820 : 1490), Px(300));
    if (Unit)
        Unit->setGeometry(Px(2730), Px(top), Px(640), Px(300));
}

QLineEdit *Settings_dialog::Add_field(QGroupBox *group, const Setting_row &setting) {
    auto *field = new QLineEdit(group);
    // textEdited comes from the user's typing and not from setText. The lambda and Fields_ both
    // keep the address of `setting`, so the table's rows have to outlive the dialog.
    connect(field, &QLineEdit::textEdited, this,
            [this, &dialogue = Form_.Dialogue(), &setting](const QString &text) {
                dialogue.Change(setting, text.toStdString());
                Edited();
            });
    Fields_.emplace_back(field, &setting);
    return field;
}

QComboBox *Settings_dialog::Add_list(QGroupBox *group, const Setting_row &setting) {
    auto *list = new QComboBox(group);
    list->setEditable(true); // typed text is accepted as well as a pick
    // Without this, pressing Enter would add the typed text to the list's entries.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Filled before the signals are connected: the first entry added becomes current, which would
    // otherwise pass for an edit. Null slots of the array are skipped.
    for (const char *entry : setting.Dialog.Entries)
        if (entry)
            list->addItem(entry); // stored as they are: not translated
    Form2 &dialogue = Form_.Dialogue();
    // For lists other than the scale, typing and picking follow the same rule, so one signal
    // serves both. They go into Lists_; the scale list stays out of it because Refresh also
    // rebuilds its entries.
    if (setting.Change != Change_rule::Scale_name) {
        connect(list, &QComboBox::currentTextChanged, this,
                [this, &dialogue, &setting](const QString &text) {
                    dialogue.Change(setting, text.toStdString());
                    Edited();
                });
        Lists_.emplace_back(list, &setting);
        return list;
    }
    // The scale: a typed name is only kept; a picked one is applied.
    Standard_list_ = list;
    // Picking a different name changes the text too, so this runs first and Standard_Pick after
    // it.
    connect(list, &QComboBox::editTextChanged, this, [this, &dialogue](const QString &text) {
        dialogue.Standard_Change(text.toStdString());
        Edited();
    });
    // activated comes from the user alone, and also when the current entry is picked again, so the
    // same scale can be applied anew.
    connect(list, &QComboBox::activated, this, [this, &dialogue](int index) {
        dialogue.Standard_Pick(Standard_list_->itemText(index).toStdString());
        Edited();
    });
    return list;
}

QWidget *Settings_dialog::Add_input(QGroupBox *group, const Setting_row &setting) {
    QWidget *input = nullptr;
    switch (setting.Dialog.Kind) {
    case Input_kind::Field:
        input = Add_field(group, setting);
        break;
    case Input_kind::List:
        input = Add_list(group, setting);
        break;
    // One pointer holds the box and Refresh uses it without a null test, so the table must have
    // exactly one checkbox row. The same goes for the scale list and Standard_list_.
    case Input_kind::Checkbox:
        Gen_entete_box_ = new QCheckBox(group);
        // clicked, unlike toggled, is not emitted when Refresh calls setChecked.
        connect(Gen_entete_box_, &QCheckBox::clicked, this,
                [this, &dialogue = Form_.Dialogue()](bool ticked) {
                    dialogue.Gen_entete_Click(ticked);
                    Edited();
                });
        input = Gen_entete_box_;
        break;
    }
    input->setObjectName(setting.Key); // the record field's name
    input->setToolTip(Qtr(setting.Dialog.Tooltip));
    return input;
}

Settings_dialog::Settings_dialog(QWidget *main_window, Form1 &form, Settings_store &store,
                                 std::function<void()> changed)
    : QDialog(main_window), Form_(form), Changed_(std::move(changed)), Store_(store) {
    setObjectName("Form2");
    setWindowTitle(Qtr("Settings"));
    setModal(false);
    // The dialog deletes itself once closed, so a pointer kept to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    // TRANSLATORS: the settings dialog's group of the machine's settings
    Machine_ = new QGroupBox(Qtr("Machine"), this);
    // TRANSLATORS: the settings dialog's group of the G-code file's settings
    Gcode_ = new QGroupBox(Qtr("Gcode"), this);
    // TRANSLATORS: the settings dialog's group of the scale and the roll
    Punch_ = new QGroupBox(Qtr("Punch"), this);

    std::vector<const Setting_row *> rows;
    for (const Setting_row &setting : Settings_table())
        if (setting.Dialog.Group != Dialog_group::None)
            rows.push_back(&setting);
    // Sorted by group, then by order within it; rows with equal keys keep the table's order.
    // Relayout relies on the rows of a group standing together. The widgets are created in this
    // order as well, which gives Qt's default tab order.
    std::stable_sort(rows.begin(), rows.end(), [](const Setting_row *a, const Setting_row *b) {
        return std::pair(a->Dialog.Group, a->Dialog.Order) <
               std::pair(b->Dialog.Group, b->Dialog.Order);
    });
    for (const Setting_row *setting : rows) {
        QGroupBox *group = setting->Dialog.Group == Dialog_group::Machine ? Machine_
                           : setting->Dialog.Group == Dialog_group::Gcode ? Gcode_
                                                                          : Punch_;
        Row row;
        row.Of = setting;
        row.Caption = new QLabel(Qtr(setting->Dialog.Caption), group);
        row.Input = Add_input(group, *setting);
        // A row without a unit has an empty string here, not a null pointer, as the first
        // character is read. Row.Unit then stays null.
        if (*setting->Dialog.Unit)
            row.Unit = new QLabel(Qtr(setting->Dialog.Unit), group);
        Rows_.push_back(row);
    }
    Add_language_row();
    // Has to follow the creation of all rows and the language row, since it fills and places their
    // widgets.
    Refresh();
    // Just right of the main window's frame, tops level; without a main window the position is
    // left to Qt.
    if (main_window)
        move(main_window->frameGeometry().right() + 1, main_window->frameGeometry().top());
}

// The program's language, below the groups: kept at once, spoken from the next start.
void Settings_dialog::Add_language_row() {
    Language_caption_ = new QLabel(Qtr("Language"), this);
    Language_list_ = new QComboBox(this);
    Language_list_->setObjectName("Language");
    Language_list_->setToolTip(Qtr("Tamvik speaks the chosen language from its next start"));
    const std::string chosen = Chosen_language(Store_);
    for (const Language &language : Program_languages()) {
        // An entry with an empty code has its name translated; the others show their name as the
        // table gives it. The code is kept as the item's data for the handler below.
        Language_list_->addItem(*language.Code ? QString::fromUtf8(language.Name)
                                               : Qtr(language.Name),
                                QString::fromUtf8(language.Code));
        // If no code matches the stored choice, the first entry stays current.
        if (chosen == language.Code)
            Language_list_->setCurrentIndex(Language_list_->count() - 1);
    }
    // activated is not emitted by the setCurrentIndex above, so showing the stored choice does not
    // write it again.
    connect(Language_list_, &QComboBox::activated, this, [this](int index) {
        Choose_language(Store_, Language_list_->itemData(index).toString().toStdString());
        Store_.Flush();
    });
}

void Settings_dialog::Edited() {
    // Calling an empty std::function would throw, hence the test.
    if (Changed_)
        Changed_(); // the main window refreshes, this dialog with it
    else
        Refresh();
}

void Settings_dialog::Refresh() {
    const Form2_inputs &in = Form_.Dialogue().Inputs();
    for (const auto &[field, setting] : Fields_)
        Set_text(field, in.*setting->Input);
    for (const auto &[list, setting] : Lists_)
        Set_text(list, in.*setting->Input);
    const std::vector<std::string> &scales = Form_.Dialogue().Scale_list();
    // The entries are compared in order, after the counts, and rebuilt only on a difference, so an
    // ordinary refresh leaves the list and the text being typed alone.
    bool same_list = Standard_list_->count() == static_cast<int>(scales.size());
    for (int i = 0; same_list && i < Standard_list_->count(); ++i)
        same_list =
            Standard_list_->itemText(i).toStdString() == scales[static_cast<std::size_t>(i)];
    if (!same_list) {
        const QSignalBlocker quiet(Standard_list_);
        Standard_list_->clear();
        for (const std::string &scale : scales)
            Standard_list_->addItem(Q(scale));
        // Clearing and refilling changed the text shown, so the current scale's name is put back
        // while signals are still blocked.
        Standard_list_->setEditText(Q(in.Standard));
    }
    Set_text(Standard_list_, in.Standard);
    if (Gen_entete_box_->isChecked() != in.Gen_entete) {
        const QSignalBlocker quiet(Gen_entete_box_);
        Gen_entete_box_->setChecked(in.Gen_entete);
    }
    Relayout();
}

void Settings_dialog::Relayout() {
    const bool laser = Form_.Dialogue().Is_laser();
    const bool kestrow = Form_.Dialogue().Inputs().Standard == Kestrow_name;
    // A number from 0 to 3, one for each combination: a laser on the kestrow scale gives 1 + 2 =
    // 3. Shown_layout_ starts at -1, which matches none, so the first call lays the rows out.
    const int layout = (laser ? 1 : 0) + (kestrow ? 2 : 0);
    if (layout == Shown_layout_)
        return; // the main window refreshes often: lay out only what changed
    Shown_layout_ = layout;
    const Group_geometry g = Geometry_for(laser, kestrow);
    for (const Row &row : Rows_) {
        const Dialog_row &line = row.Of->Dialog;
        if (line.Punch_caption)
            row.Caption->setText(Qtr(laser ? line.Caption : line.Punch_caption));
        row.Show(Applies(line.Shown_for, laser, kestrow));
    }
    // Each group's rows from its top, the hidden ones left out.
    for (size_t first = 0; first < Rows_.size();) {
        // Row `first` matches its own group, so `next` moves on by at least one and the outer loop
        // comes to an end.
        int top = First_line;
        size_t next = first;
        // isHidden tells what Show set above, whereas isVisible would be false for all rows until
        // the dialog itself is on screen. With the second of three rows hidden, the first is
        // placed at 300 and the third at 660.
        for (; next < Rows_.size() && Rows_[next].Of->Dialog.Group == Rows_[first].Of->Dialog.Group;
             ++next)
            if (!Rows_[next].Input->isHidden()) {
                Rows_[next].Place(top);
                top += Line_step;
            }
        first = next;
    }
    Machine_->setGeometry(Px(60), Px(120), Px(Inside_width - 120), Px(g.Top_1));
    Gcode_->setGeometry(Px(60), Px(g.Start_2), Px(Inside_width - 120), Px(1005));
    Punch_->setGeometry(Px(60), Px(g.Start_3), Px(Inside_width - 120), Px(g.Top_3));
    // For a punch on another scale than Kestrow_name: 3110 + 2505 + 120 = 5735 twips, just below
    // the third group.
    const int language_top = g.Start_3 + g.Top_3 + 120;
    // These widgets belong to the dialog, not to a group, so the groups' left edge of 60 is added:
    // 60 + 120 = 180 and 60 + 1880 = 1940 line up with the rows above.
    Language_caption_->setGeometry(Px(180), Px(language_top), Px(1730), Px(300));
    Language_list_->setGeometry(Px(1940), Px(language_top), Px(1490), Px(300));
    setFixedSize(Px(Inside_width), Px(g.Height() + Line_step));
}

// The form is told before the dialog is deleted. QDialog's version is not called, as it would go
// on to reject, which here calls close again.
void Settings_dialog::closeEvent(QCloseEvent *event) {
    Form_.Form2_Unload();
    event->accept();
}

// QDialog::reject would hide the window without a close event, and Form2_Unload would not run.
void Settings_dialog::reject() {
    close();
}

} // namespace tamvik
