#include "app/Main_window.h"

#include "app/Form3.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tamvik {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

QAction *Add_entry(QMenu *menu, const char *name, const char *caption, bool landed) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setEnabled(landed); // an entry whose feature is not built yet is shown disabled
    return action;
}

} // namespace

Main_window::Main_window(Process_terminator *terminator) {
    setWindowTitle(Main_caption);
    setObjectName("Form1");
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    auto *panel = new QGroupBox("Midi file", central);
    panel->setFixedWidth(300);
    Build_left_panel(panel);
    row->addWidget(panel);
    auto *Picture1 = new QWidget(central);
    Picture1->setObjectName("Picture1");
    Picture1->setAutoFillBackground(true);
    QPalette strips = Picture1->palette();
    strips.setColor(QPalette::Window, QColor(216, 181, 141));
    Picture1->setPalette(strips);
    Picture1->setMinimumSize(600, 420);
    row->addWidget(Picture1, 1);
    setCentralWidget(central);

    Dialogs_ = std::make_unique<Qt_dialogs>(this);
    Gauge_ = std::make_unique<Qt_progress_gauge>(gauge1_);
    Form1_platform platform{Store_,     Clock_,
                            Pump_,      *Dialogs_,
                            Documents_, terminator ? *terminator : Real_terminator_,
                            Browser_,   Locale_,
                            *Gauge_,    Pointer_};
    Form_ = std::make_unique<Form1>(platform, QCoreApplication::applicationDirPath().toStdString());
    Form_->Messages.On_change = [this] { Refresh(); };
    Pump_.Refresh = [this] { Refresh(); };
    Build_menus();
}

Main_window::~Main_window() = default;

void Main_window::Build_left_panel(QWidget *panel) {
    auto *column = new QVBoxLayout(panel);
    auto *port_row = new QHBoxLayout();
    Label3_ = new QLabel("COM", panel);
    Label3_->setObjectName("Label3");
    AdressePort_ = new QLineEdit("3", panel);
    AdressePort_->setObjectName("AdressePort");
    AdressePort_->setToolTip("Port address");
    AdressePort_->setMaximumWidth(60);
    Shape1_ = new QLabel(panel);
    Shape1_->setObjectName("Shape1");
    Shape1_->setFixedSize(16, 16);
    Shape1_->setStyleSheet("background-color: rgb(255, 0, 0); border: 1px solid black;");
    port_row->addWidget(Label3_);
    port_row->addWidget(AdressePort_);
    port_row->addWidget(Shape1_);
    port_row->addStretch();
    column->addLayout(port_row);

    Text1_ = new QLineEdit("Grbl command", panel);
    Text1_->setObjectName("Text1");
    column->addWidget(Text1_);
    Text2_ = new QLineEdit("Time", panel);
    Text2_->setObjectName("Text2");
    column->addWidget(Text2_);

    user_msg_list_ = new QPlainTextEdit(panel);
    user_msg_list_->setObjectName("user_msg_list");
    user_msg_list_->setToolTip("User messages");
    user_msg_list_->setReadOnly(true);
    user_msg_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(user_msg_list_, 1);

    auto *buttons = new QHBoxLayout();
    Punch_button_ = new QPushButton("Punch", panel);
    Punch_button_->setObjectName("Punch_button");
    Punch_button_->setToolTip("Punch start");
    Punch_button_->setEnabled(false);
    Pause_button_ = new QPushButton("Pause", panel);
    Pause_button_->setObjectName("Pause_button");
    Pause_button_->setToolTip("Pause or resume punch");
    Pause_button_->setEnabled(false);
    Stop_button_ = new QPushButton("Stop", panel);
    Stop_button_->setObjectName("Stop_button");
    Stop_button_->setToolTip("Cancel punch");
    Stop_button_->setEnabled(false);
    buttons->addWidget(Punch_button_);
    buttons->addWidget(Pause_button_);
    buttons->addWidget(Stop_button_);
    column->addLayout(buttons);

    gauge1_ = new QProgressBar(panel);
    gauge1_->setObjectName("gauge1");
    gauge1_->setValue(0);
    column->addWidget(gauge1_);
    Label4_ = new QLabel(panel);
    Label4_->setObjectName("Label4");
    Label4_->setToolTip("Midi file being punched");
    Label4_->setWordWrap(true);
    column->addWidget(Label4_);
    auto *Label8 = new QLabel("Note On en mm", panel);
    Label8->setObjectName("Label8");
    column->addWidget(Label8);
}

void Main_window::Build_menus() {
    QMenu *file = menuBar()->addMenu("File");
    Ouvre_midi_ = Add_entry(file, "Ouvre_midi", "Open midi file...", true);
    Ouvre_midi_->setShortcut(QKeySequence("Ctrl+O"));
    connect(Ouvre_midi_, &QAction::triggered, this, [this] {
        Form_->Ouvre_midi_Click();
        Refresh();
    });
    QMenu *folds = file->addMenu("Folding marks");
    folds->menuAction()->setObjectName("Genere_plis");
    Add_entry(folds, "Marque_plis", "Live folding dots", false);
    Add_entry(folds, "fich_GC_pliage", "Generate folding file", false);
    QAction *quit = Add_entry(file, "quitter", "Quit", true);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *tools = menuBar()->addMenu("Tools");
    QMenu *upload = tools->addMenu("Grbl upload");
    upload->menuAction()->setObjectName("Atmega328");
    Add_entry(upload, "Prog_uno", "Uno - Uno rev3", false);
    Add_entry(upload, "Prog_Nano_N", "Nano (new bootloader 01-2018)", false);
    Add_entry(upload, "Prog_Nano", "Nano (old bootloader)", false);
    Add_entry(tools, "Param_perf", "Settings", false);
    Add_entry(tools, "mode_simu", "Simulate", false);

    QAction *about = menuBar()->addAction("About");
    about->setObjectName("apropos");
    connect(about, &QAction::triggered, this, [this] { apropos_Click(); });
}

void Main_window::apropos_Click() {
    if (!About_)
        About_ = new Form3(this, Maker_web_page, [this] { Form_->Label7_Click(); });
    About_->show();
    About_->raise();
}

void Main_window::Start() {
    Form_->Form_Load();
    Refresh();
    show();
}

void Main_window::Refresh() {
    const std::string &text = Form_->Messages.Texte;
    if (text.size() >= Shown_message_length_ && Shown_message_length_ > 0) {
        user_msg_list_->moveCursor(QTextCursor::End);
        user_msg_list_->insertPlainText(Q(text.substr(Shown_message_length_)));
    } else {
        user_msg_list_->setPlainText(Q(text));
    }
    Shown_message_length_ = text.size();
    QTextCursor caret = user_msg_list_->textCursor();
    caret.setPosition(static_cast<int>(std::min<size_t>(Form_->Messages.Caret,
                                                        user_msg_list_->document()->characterCount() - 1)));
    user_msg_list_->setTextCursor(caret);
    user_msg_list_->ensureCursorVisible();

    const Control_state &c = Form_->Controls;
    AdressePort_->setText(Q(Form_->Record.AdressePort));
    Label4_->setText(Q(c.Label4));
    Punch_button_->setText(Q(c.Punch_button_caption));
    Punch_button_->setEnabled(Form_->Generation.Punch_button_enabled);
    Ouvre_midi_->setEnabled(c.Ouvre_midi_enabled);
}

void Main_window::closeEvent(QCloseEvent *event) {
    Form_->Form_QueryUnload();
    event->accept();
}

} // namespace tamvik
