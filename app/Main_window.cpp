#include "app/Main_window.h"

#include "app/Form3.h"
#include "app/Roll_view_widget.h"
#include "machine/Key_help.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace tamvik {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// Key codes of the key table: letters and digits as Qt has them, the arrows 37 to 40.
int Key_code(int qt_key) {
    switch (qt_key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_Z) ? qt_key : 0;
    }
}

// The shift state of the key table: Shift 1, Ctrl 2, Alt 4.
int Shift_state(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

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
    Roll_ = new Roll_view_widget(central);
    Roll_->setMinimumWidth(300);
    row->addWidget(Roll_, 1);
    setCentralWidget(central);
    // A first size that fits the screen: most of it, up to what the panel and roll use well.
    const QRect screen_area = screen()->availableGeometry();
    resize(std::min(screen_area.width() * 9 / 10, 1400), std::min(screen_area.height() * 9 / 10, 900));

    Dialogs_ = std::make_unique<Qt_dialogs>(this);
    Gauge_ = std::make_unique<Qt_progress_gauge>(gauge1_);
    Form1_platform platform{Store_,     Clock_,
                            Pump_,      *Dialogs_,
                            Documents_, terminator ? *terminator : Real_terminator_,
                            Browser_,   Locale_,
                            *Gauge_,    Pointer_,
                            Port_,      Notifier_};
    Form_ = std::make_unique<Form1>(platform, QCoreApplication::applicationDirPath().toStdString());
    Form_->Messages.On_change = [this] { Refresh(); };
    Form_->Focus_Picture1 = [this] { Roll_->Picture1()->setFocus(); };
    Pump_.Refresh = [this] { Refresh(); };
    Build_menus();
    Roll_->Attach(Form_->Contexte_vue);
    Roll_->Zoom_menu_requested = [this](const QPoint &where) { zoom_->popup(where); };

    // The console edits its text as any field does; the result is checked after each edit.
    connect(Text1_, &QLineEdit::textEdited, this, &Main_window::Text1_Change);
    connect(AdressePort_, &QLineEdit::textEdited, this, [this](const QString &text) {
        Form_->Link.Change_AdressePort(text.toStdString());
        Refresh();
    });
    qApp->installEventFilter(this); // keys before the controls, clicks on "COM" and Text1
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
    // The punch job is not part of this version: say so rather than do nothing.
    connect(Punch_button_, &QPushButton::clicked, this, [this] {
        Form_->Messages.Append_line("Sending the file to the machine is not available in this version; "
                                    "the G-code file is " + Form_->Generation.Fichier_gcode);
    });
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

    QMenu *help = menuBar()->addMenu("Help");
    connect(Add_entry(help, "Keys_help", "Keys...", true), &QAction::triggered, this,
            [this] { Keys_help_Click(); });

    QAction *about = menuBar()->addAction("About");
    about->setObjectName("apropos");
    connect(about, &QAction::triggered, this, [this] { apropos_Click(); });

    // The roll view's context menu; the letters are the keys that do the same.
    zoom_ = new QMenu("Zoom", this);
    zoom_->setObjectName("zoom");
    Roll_view_context &view = Form_->Contexte_vue;
    connect(Add_entry(zoom_, "zoom_plus", "Zoom + (h)", true), &QAction::triggered, this,
            [&view] { zoom_plus_Click(view); });
    connect(Add_entry(zoom_, "zoom_moins", "Zoom - (g)", true), &QAction::triggered, this,
            [&view] { zoom_moins_Click(view); });
    connect(Add_entry(zoom_, "zoom_defaut", "Default (j)", true), &QAction::triggered, this,
            [&view] { zoom_defaut_Click(view); });
    Add_entry(zoom_, "Play_morceau", "Play (p)", false);
}

bool Main_window::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Every key of this window passes the key table once, on its way to the focus.
        if (widget && widget->window() == this && widget == QApplication::focusWidget())
            return Key_pressed(watched, static_cast<QKeyEvent *>(event));
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == Label3_) {
            Form_->Link.Label3_Click();
            Refresh();
            return true;
        }
        if (watched == Text1_) {
            Form_->Lien.Text1 = Text1_->text().toStdString();
            Form_->Console_grbl.Text1_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 2);
            Refresh();
        }
    }
    return false;
}

bool Main_window::Key_pressed(QObject *receiver, QKeyEvent *event) {
    const QWidget *focus = QApplication::focusWidget();
    const bool in_field = focus == Text1_ || focus == AdressePort_;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (receiver == Text1_ && enter && !(event->modifiers() & Qt::AltModifier)) {
        Form_->Console_grbl.Text1_KeyPress(13); // sends the command and shows the replies
        Refresh();
        return true;
    }
    const bool listed = Form_->Console_grbl.Form_KeyDown(
        Key_code(event->key()), Shift_state(event->modifiers()), in_field);
    Refresh();
    // A field keeps every key the table left to it; the roll picture has no keys of its own.
    return (in_field && listed) || receiver == Roll_->Picture1();
}

void Main_window::Text1_Change(const QString &edited) {
    const QString kept = Q(Form_->Console_grbl.Text1_Change(edited.toStdString()));
    if (kept != edited) {
        const QSignalBlocker quiet(Text1_);
        Text1_->setText(kept);
    }
    Refresh();
}

void Main_window::Keys_help_Click() {
    if (!Keys_help_) {
        QString rows;
        for (const Key_help_row &row : Key_help)
            rows += QString("<tr><td><b>%1</b></td><td>%2</td></tr>")
                        .arg(QString(row.Keys).toHtmlEscaped(), QString(row.Action).toHtmlEscaped());
        Keys_help_ = new QMessageBox(QMessageBox::NoIcon, "Keys",
                                     "<table cellspacing=6>" + rows +
                                         "</table><p>Plain keys act while neither the console nor "
                                         "the port field has the focus.</p>",
                                     QMessageBox::Close, this);
        Keys_help_->setObjectName("Keys_help_box");
        Keys_help_->setModal(false);
    }
    Keys_help_->show();
    Keys_help_->raise();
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
    // The board is asked once the window is on the screen, from the event loop.
    QTimer::singleShot(0, this, [this] {
        Form_->Demarrage_machine();
        Refresh();
    });
}

void Main_window::Refresh() {
    // The message list only grows (new text is appended to what is shown) unless it was cut.
    const std::string &text = Form_->Messages.Texte;
    if (text.size() != Shown_message_length_) {
        if (text.size() > Shown_message_length_ && Shown_message_length_ > 0) {
            user_msg_list_->moveCursor(QTextCursor::End);
            user_msg_list_->insertPlainText(Q(text.substr(Shown_message_length_)));
        } else {
            user_msg_list_->setPlainText(Q(text));
        }
        Shown_message_length_ = text.size();
        QTextCursor caret = user_msg_list_->textCursor();
        caret.setPosition(static_cast<int>(std::min<size_t>(
            Form_->Messages.Caret, user_msg_list_->document()->characterCount() - 1)));
        user_msg_list_->setTextCursor(caret);
        user_msg_list_->ensureCursorVisible();
    }

    const Control_state &c = Form_->Controls;
    const Link_state &link = Form_->Lien;
    if (AdressePort_->text().toStdString() != Form_->Record.AdressePort) {
        const QSignalBlocker quiet(AdressePort_);
        AdressePort_->setText(Q(Form_->Record.AdressePort));
    }
    if (!(link.Shape1 == Shown_shape_)) {
        Shown_shape_ = link.Shape1;
        Shape1_->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                                   .arg(link.Shape1.R)
                                   .arg(link.Shape1.G)
                                   .arg(link.Shape1.B));
    }
    if (Text1_->text().toStdString() != link.Text1) {
        const QSignalBlocker quiet(Text1_);
        Text1_->setText(Q(link.Text1));
    }
    if (link.Text1_grise != Shown_grey_) {
        Shown_grey_ = link.Text1_grise;
        QPalette console = Text1_->palette();
        console.setColor(QPalette::Text, palette().color(Shown_grey_ ? QPalette::Disabled : QPalette::Active,
                                                         QPalette::Text));
        Text1_->setPalette(console);
    }
    if (Text2_->text() != Q(c.Text2))
        Text2_->setText(Q(c.Text2));
    Label4_->setText(Q(c.Label4));
    if (Punch_button_->text() != Q(c.Punch_button_caption))
        Punch_button_->setText(Q(c.Punch_button_caption));
    Punch_button_->setEnabled(Form_->Generation.Punch_button_enabled);
    Ouvre_midi_->setEnabled(link.Ouvre_midi_enabled);
}

void Main_window::closeEvent(QCloseEvent *event) {
    Form_->Form_QueryUnload();
    event->accept();
}

} // namespace tamvik
