#include "app/Settings_dialog.h"

#include "settings/Built_in_scales.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

namespace tamvik {

namespace {

// The layout is given in twips (1/1440 inch); one pixel stands for this many.
constexpr int Twips_per_pixel = 10;
int Px(int twips) {
    return twips / Twips_per_pixel;
}

constexpr int Largeur = 3525;       // inside width of the dialog
constexpr int Pas_ligne = 360;      // from one row to the next
constexpr int Premiere_ligne = 300; // the first row below the group's caption

// Heights and tops of the groups for the machine type and scale.
struct Geometrie {
    int Haut_1, Haut_3, Debut_2, Debut_3;
    int Hauteur() const { return Debut_3 + Haut_3 + 535; }
};

Geometrie Geometrie_de(bool laser, bool kestrow) {
    Geometrie g;
    g.Haut_1 = laser ? 2245 : 1845;
    g.Debut_2 = laser ? 2430 : 2030;
    g.Debut_3 = laser ? 3510 : 3110;
    g.Haut_3 = laser ? (kestrow ? 3225 : 2865) : (kestrow ? 2865 : 2505);
    return g;
}

QString Q(const std::string &text) {
    return QString::fromStdString(text);
}

void Set_text(QLineEdit *field, const std::string &text) {
    if (field->text().toStdString() != text) {
        const QSignalBlocker quiet(field);
        field->setText(Q(text));
    }
}

void Set_text(QComboBox *list, const std::string &text) {
    if (list->currentText().toStdString() != text) {
        const QSignalBlocker quiet(list);
        list->setEditText(Q(text));
    }
}

} // namespace

void Settings_dialog::Row::Show(bool shown) const {
    for (QWidget *part : {static_cast<QWidget *>(Caption), Input, static_cast<QWidget *>(Unit)})
        if (part)
            part->setVisible(shown);
}

void Settings_dialog::Row::Place(int top) const {
    // Caption, input and unit columns; an input without a unit (a list) takes both.
    Caption->setGeometry(Px(120), Px(top), Px(1730), Px(300));
    Input->setGeometry(Px(1880), Px(top), Px(Unit ? 820 : 1490), Px(300));
    if (Unit)
        Unit->setGeometry(Px(2730), Px(top), Px(640), Px(300));
}

Settings_dialog::Row Settings_dialog::Add_row(QGroupBox *group, const char *caption, QWidget *input,
                                              const char *unit, const char *tooltip) {
    Row row;
    row.Caption = new QLabel(caption, group);
    row.Input = input;
    input->setToolTip(tooltip);
    if (*unit)
        row.Unit = new QLabel(unit, group);
    return row;
}

QLineEdit *Settings_dialog::Add_field(QGroupBox *group, const char *name, const char *caption,
                                      const char *unit, const char *tooltip,
                                      void (Form2::*rule)(const std::string &), Row &row) {
    auto *field = new QLineEdit(group);
    field->setObjectName(name);
    row = Add_row(group, caption, field, unit, tooltip);
    // The rule is bound here, once: a member pointer called through the window's reference
    // inside Qt's slot trips AddressSanitizer's stack check with GCC 12.
    std::function<void(const std::string &)> apply =
        [&dialogue = Form_.Dialogue(), rule](const std::string &text) { (dialogue.*rule)(text); };
    connect(field, &QLineEdit::textEdited, this,
            [this, apply = std::move(apply)](const QString &text) {
                apply(text.toStdString());
                Edited();
            });
    return field;
}

QComboBox *Settings_dialog::Add_list(QGroupBox *group, const char *name, const char *caption,
                                     const char *tooltip, std::vector<const char *> entries,
                                     Row &row) {
    auto *list = new QComboBox(group);
    list->setObjectName(name);
    list->setEditable(true); // typed text is accepted as well as a pick
    list->setInsertPolicy(QComboBox::NoInsert);
    for (const char *entry : entries)
        list->addItem(entry);
    row = Add_row(group, caption, list, "", tooltip);
    return list;
}

Settings_dialog::Settings_dialog(QWidget *main_window, Form1 &form, std::function<void()> changed)
    : QDialog(main_window), Form_(form), Changed_(std::move(changed)) {
    setObjectName("Form2");
    setWindowTitle("Settings");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    Machine_ = new QGroupBox("Machine", this);
    Gcode_ = new QGroupBox("Gcode", this);
    Punch_ = new QGroupBox("Punch", this);

    Type_machine_list_ = Add_list(Machine_, "Type_machine", "Perforator system",
                                  "Type of the machine", {"Laser", "Punch"}, Type_machine_);
    connect(Type_machine_list_, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        Form_.Dialogue().Type_machine_Change(text.toStdString());
        Edited();
    });
    Laser_mode_list_ = Add_list(Machine_, "Laser_mode", "Laser power control mode",
                                "Laser control mode : M3 = Constant power - M4 = Adaptative power",
                                {"M3", "M4"}, Laser_mode_);
    connect(Laser_mode_list_, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        Form_.Dialogue().Laser_mode_Change(text.toStdString());
        Edited();
    });
    Standard_list_ = Add_list(Punch_, "Standard", "Standard", "Punch standard", {}, Standard_);
    connect(Standard_list_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        Form_.Dialogue().Standard_Change(text.toStdString());
        Edited();
    });
    connect(Standard_list_, &QComboBox::activated, this, [this](int index) {
        Form_.Dialogue().Standard_Pick(Standard_list_->itemText(index).toStdString());
        Edited();
    });
    Gen_entete_box_ = new QCheckBox(Gcode_);
    Gen_entete_box_->setObjectName("Gen_entete");
    Gen_entete_ = Add_row(Gcode_, "Generate homing header", Gen_entete_box_, "",
                          "Including of homing header in Gcode file");
    connect(Gen_entete_box_, &QCheckBox::clicked, this, [this](bool ticked) {
        Form_.Dialogue().Gen_entete_Click(ticked);
        Edited();
    });

    // The text inputs: name (the record field's), group, caption, unit, tooltip, rule, row.
    const struct {
        const char *Name;
        QGroupBox *Group;
        const char *Caption, *Unit, *Tooltip;
        void (Form2::*Rule)(const std::string &);
        std::string Form2_inputs::*Text;
        Row Settings_dialog::*Line;
    } fields[] = {
        {"VitesseF", Machine_, "Cutting speed  F=", "mm/min",
         "Cutting speed for laser or speed between hole for punch", &Form2::VitesseF_Change,
         &Form2_inputs::VitesseF, &Settings_dialog::VitesseF_},
        {"OrigineX", Machine_, "Homing point to roll border", "mm",
         "Distance between homing point and X origin", &Form2::OrigineX_Change,
         &Form2_inputs::OrigineX, &Settings_dialog::OrigineX_},
        {"L_poincon", Machine_, "Punch size  in Y direction", "mm", "Length of the punch",
         &Form2::L_poincon_Change, &Form2_inputs::L_poincon, &Settings_dialog::L_poincon_},
        {"Laser_power", Machine_, "Laser maximum power", "(0-1000)", "Laser power (0 up to 1000)",
         &Form2::Laser_power_Change, &Form2_inputs::Laser_power, &Settings_dialog::Laser_power_},
        {"Fourchette", Gcode_, "Travel optimizing width", "mm",
         "Collecting holes width for travel optimization", &Form2::Fourchette_Change,
         &Form2_inputs::Fourchette, &Settings_dialog::Fourchette_},
        {"Vitcarton", Punch_, "Roll speed on the organ", "mm/s", "Roll speed on the organ",
         &Form2::Vitcarton_Change, &Form2_inputs::Vitcarton, &Settings_dialog::Vitcarton_},
        {"Ldecoupe", Punch_, "Laser cuttings width", "mm", "X dimension holes size",
         &Form2::Ldecoupe_Change, &Form2_inputs::Ldecoupe, &Settings_dialog::Ldecoupe_},
        {"BassesKW", Punch_, "Width of the 4 lower notes", "mm",
         "X dimensions of lower notes on Kestrow standard", &Form2::BassesKW_Change,
         &Form2_inputs::BassesKW, &Settings_dialog::BassesKW_},
        {"Dist_notes", Punch_, "Rows of notes axis spacing", "mm", "Space between centers of rows",
         &Form2::Dist_notes_Change, &Form2_inputs::Dist_notes, &Settings_dialog::Dist_notes_},
        {"Talon", Punch_, "First note axis offset", "mm",
         "Distance between axis of the first note and roll border", &Form2::Talon_Change,
         &Form2_inputs::Talon, &Settings_dialog::Talon_},
        {"Lgponts", Punch_, "Bridges length", "mm", "Length of material left for a bridge",
         &Form2::Lgponts_Change, &Form2_inputs::Lgponts, &Settings_dialog::Lgponts_},
        {"Dist_ponts", Punch_, "Bridges spacing", "mm", "Distance between bridges",
         &Form2::Dist_ponts_Change, &Form2_inputs::Dist_ponts, &Settings_dialog::Dist_ponts_},
    };
    for (const auto &f : fields)
        Fields_.push_back(
            {Add_field(f.Group, f.Name, f.Caption, f.Unit, f.Tooltip, f.Rule, this->*f.Line),
             f.Text});
    Refresh();
    if (main_window)
        move(main_window->frameGeometry().right() + 1, main_window->frameGeometry().top());
}

void Settings_dialog::Edited() {
    if (Changed_)
        Changed_(); // the main window refreshes, this dialog with it
    else
        Refresh();
}

void Settings_dialog::Refresh() {
    const Form2_inputs &in = Form_.Dialogue().Inputs();
    for (const auto &[field, text] : Fields_)
        Set_text(field, in.*text);
    Set_text(Type_machine_list_, in.Type_machine);
    Set_text(Laser_mode_list_, in.Laser_mode);
    const std::vector<std::string> &scales = Form_.Dialogue().Scale_list();
    bool same_list = Standard_list_->count() == static_cast<int>(scales.size());
    for (int i = 0; same_list && i < Standard_list_->count(); ++i)
        same_list =
            Standard_list_->itemText(i).toStdString() == scales[static_cast<std::size_t>(i)];
    if (!same_list) {
        const QSignalBlocker quiet(Standard_list_);
        Standard_list_->clear();
        for (const std::string &scale : scales)
            Standard_list_->addItem(Q(scale));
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
    const int layout = (laser ? 1 : 0) + (kestrow ? 2 : 0);
    if (layout == Shown_layout_)
        return; // the main window refreshes often: lay out only what changed
    Shown_layout_ = layout;
    const Geometrie g = Geometrie_de(laser, kestrow);
    VitesseF_.Caption->setText(laser ? "Cutting speed  F=" : "Move speed  F=");
    Ldecoupe_.Caption->setText(laser ? "Laser cuttings width" : "Hole size in X direction");
    Laser_mode_.Show(laser);
    L_poincon_.Show(!laser);
    Laser_power_.Show(laser);
    BassesKW_.Show(kestrow);
    Dist_ponts_.Show(laser);

    auto place = [](std::initializer_list<const Row *> rows) {
        int top = Premiere_ligne;
        for (const Row *row : rows)
            if (!row->Input->isHidden()) {
                row->Place(top);
                top += Pas_ligne;
            }
    };
    place({&Type_machine_, &VitesseF_, &OrigineX_, laser ? &Laser_mode_ : &L_poincon_,
           &Laser_power_});
    place({&Fourchette_, &Gen_entete_});
    place({&Standard_, &Vitcarton_, &Ldecoupe_, &BassesKW_, &Dist_notes_, &Talon_, &Lgponts_,
           &Dist_ponts_});
    Machine_->setGeometry(Px(60), Px(120), Px(Largeur - 120), Px(g.Haut_1));
    Gcode_->setGeometry(Px(60), Px(g.Debut_2), Px(Largeur - 120), Px(1005));
    Punch_->setGeometry(Px(60), Px(g.Debut_3), Px(Largeur - 120), Px(g.Haut_3));
    setFixedSize(Px(Largeur), Px(g.Hauteur()));
}

void Settings_dialog::closeEvent(QCloseEvent *event) {
    Form_.Form2_Unload();
    event->accept();
}

void Settings_dialog::reject() {
    close();
}

} // namespace tamvik
