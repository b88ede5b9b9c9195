#include "app/Main_window.h"

#include "app/Export_dialog.h"
#include "app/Folding_dialog.h"
#include "app/Form3.h"
#include "app/Machine_panel.h"
#include "app/Recent_files.h"
#include "app/Roll_view_widget.h"
#include "app/Scan_dialog.h"
#include "app/Settings_dialog.h"
#include "app/Transpose_dialog.h"
#include "app/Ui_text.h"
#include "common/Stop_signal.h"
#include "machine/Head_position.h"
#include "machine/Key_help.h"
#include "platform/Key_codes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace tamvik {

namespace {

QString Q(const std::string &text) {
    return QString::fromStdString(text);
}

// Key codes of the key table: letters and digits as Qt has them, the arrows 37 to 40,
// End, Home and Delete.
int Key_code(int qt_key) {
    switch (qt_key) {
    case Qt::Key_End:
        return End_key;
    case Qt::Key_Home:
        return Home_key;
    case Qt::Key_Delete:
        return Delete_key;
    case Qt::Key_Left:
        return Left_key;
    case Qt::Key_Up:
        return Up_key;
    case Qt::Key_Right:
        return Right_key;
    case Qt::Key_Down:
        return Down_key;
    default:
        return (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_Z) ? qt_key : 0;
    }
}

// The shift state of the key table.
int Shift_state(Qt::KeyboardModifiers modifiers) {
    // The brackets round each choice are needed, because | binds tighter than ?:. Shift and Ctrl
    // together give Bit_shift | Bit_ctrl; other modifiers, such as the keypad's, are dropped.
    return (modifiers & Qt::ShiftModifier ? Bit_shift : 0) |
           (modifiers & Qt::ControlModifier ? Bit_ctrl : 0) |
           (modifiers & Qt::AltModifier ? Bit_alt : 0);
}

// What the connection indicator's colour says, as its tooltip.
QString Indicator_meaning(const Indicator_colour &colour) {
    if (colour == Bright_green)
        return Qtr("Grbl answered: the machine is connected");
    if (colour == Bright_magenta)
        return Qtr("Grbl is in alarm: unlock it ($X) or home it ($H)");
    if (colour == Bright_orange)
        return Qtr("A board answered, but it runs no Grbl");
    if (colour == Bright_yellow)
        return Qtr("Simulation: nothing is sent to the machine");
    return Qtr("No machine connected");
}

// The program's state beside the machine's own, as Grbl last reported it: "Punching · Grbl: Run".
QString Status_text(Program_state state, const Link_state &link) {
    const Grbl_status &machine = link.Reponses.Machine;
    if (!link.Connecte || link.Simulation_active || machine.State.empty())
        return QString::fromUtf8(State_name(state));
    return QString::fromUtf8(
        // TRANSLATORS: the status bar: %1 the program's state ("Punching"), %2 the machine's
        // state as Grbl reports it ("Run"), kept as Grbl says it
        Fill(Tr("%1 \u00b7 Grbl: %2"), State_name(state), machine.State_text()));
}

// The job's button captions are kept in English by the job, which reads them back; the
// buttons show them in the user's language.
QString Shown_caption(const std::string &caption) {
    // TRANSLATORS: the button that starts punching the roll
    if (caption == Tr_noop("Punch"))
        return Qtr("Punch");
    // TRANSLATORS: the Punch button while the live fold marks are ready to be cut
    if (caption == Tr_noop("Fold"))
        return Qtr("Fold");
    // TRANSLATORS: the button that holds the running job at its next hole
    if (caption == Tr_noop("Pause"))
        return Qtr("Pause");
    // TRANSLATORS: the Pause button while the job is held: it goes on with the job
    if (caption == Tr_noop("Resume"))
        return Qtr("Resume");
    return Q(caption);
}

// The head's work position, in the user's locale, as Grbl senders show it.
QString Position_text(const Link_state &link, const QLocale &locale) {
    const std::optional<Work_xy> head = Head_position(link);
    if (!head)
        return {};
    return "X " + locale.toString(head->X, 'f', 3) + "  Y " + locale.toString(head->Y, 'f', 3);
}

QAction *Add_entry(QMenu *menu, const char *name, const QString &caption) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

Main_window::Main_window(Process_terminator *terminator) {
    setWindowTitle(Qtr(Main_caption));
    setObjectName("Form1");
    setAcceptDrops(true); // MIDI and resume files dropped on the window are opened
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    // TRANSLATORS: the title of the left panel (the port, the console, the job's buttons)
    auto *panel = new QGroupBox(Qtr("Midi file"), central);
    panel->setFixedWidth(300);
    Build_left_panel(panel);
    row->addWidget(panel);
    Roll_ = new Roll_view_widget(central);
    Roll_->setMinimumWidth(300);
    row->addWidget(Roll_, 1);
    setCentralWidget(central);
    Head_position_ = new QLabel(this);
    Head_position_->setObjectName("Head_position");
    Head_position_->setToolTip(
        Qtr("Where the head is, as Grbl last reported it (work coordinates, mm)"));
    statusBar()->addPermanentWidget(Head_position_);
    // A first size that fits the screen: most of it, up to what the panel and roll use well.
    const QRect screen_area = screen()->availableGeometry();
    resize(std::min(screen_area.width() * 9 / 10, 1400),
           std::min(screen_area.height() * 9 / 10, 900));

    Dialogs_ = std::make_unique<Qt_dialogs>(this);
    Boxes_ = std::make_unique<Given_files_dialogs>(*Dialogs_);
    Gauge_ = std::make_unique<Qt_progress_gauge>(Progress_bar_);
    Form1_platform platform{
        Store_,    Clock_,  *Boxes_, Documents_, terminator ? *terminator : Real_terminator_,
        Browser_,  Locale_, *Gauge_, Pointer_,   Port_,
        Notifier_, Midi_,   Process_};
    Form_ = std::make_unique<Form1>(platform, QCoreApplication::applicationDirPath().toStdString());
    Form_->Set_window_hooks({.Focus_roll_picture = [this] { Roll_->Roll_picture()->setFocus(); },
                             .Show_state = [this] { Refresh(); },
                             .Messages_changed = [this] { Refresh(); }});
    Machine_panel_ = new Machine_panel(*Form_, panel, [this] { Refresh(); });
    Machine_slot_->addWidget(Machine_panel_);
    Build_menus();
    // The menu entries greyed from the state table, as the buttons are.
    for (const auto &[name, command] :
         {std::pair{"Copy_book", Command::Open}, std::pair{"Recent_files", Command::Open},
          std::pair{"Marque_plis", Command::Live_folds},
          std::pair{"fich_GC_pliage", Command::Export}, std::pair{"Export_roll", Command::Export},
          std::pair{"Transpose", Command::Note_choices}, std::pair{"View_play", Command::Play},
          std::pair{"Play_morceau", Command::Play}, std::pair{"quitter", Command::Quit},
          std::pair{"View_zoom_in", Command::View}, std::pair{"View_zoom_out", Command::View},
          std::pair{"View_zoom_default", Command::View}})
        if (auto *action = findChild<QAction *>(name))
            Greyed_.push_back({action, command});
    Roll_->Attach(Form_->View_context());
    Roll_->Zoom_menu_requested = [this](const QPoint &where) { zoom_->popup(where); };

    // The console edits its text as any field does; the result is checked after each edit.
    connect(Console_text_, &QLineEdit::textEdited, this, &Main_window::Console_text_change);
    // A port number acts as it is typed; a device path (or anything else) stays in the field
    // until Return, or until the focus leaves it for another control (not when another
    // window is used meanwhile). Refused, the field gets back its port from Refresh.
    connect(AdressePort_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (Form_->AdressePort_Change(text.toStdString(), [this] { Refresh(); }))
            AdressePort_->setModified(false);
        Refresh();
    });
    connect(AdressePort_, &QLineEdit::editingFinished, this, [this] {
        if (!AdressePort_->isModified() || !isActiveWindow())
            return;
        AdressePort_->setModified(false);
        Form_->AdressePort_Entered(AdressePort_->text().toStdString(), [this] { Refresh(); });
        Refresh();
    });
    // Procedures on the loop change what the window shows between the user's events.
    auto *shown = new QTimer(this);
    connect(shown, &QTimer::timeout, this, [this] {
        if (Stop_signal() != 0) // SIGTERM or SIGINT: the machine is stopped, then the program ends
            Stop_and_quit();
        Refresh();
    });
    shown->start(100);
    qApp->installEventFilter(this); // keys before the controls, clicks on the console
}

Main_window::~Main_window() = default;

void Main_window::Build_left_panel(QWidget *panel) {
    auto *column = new QVBoxLayout(panel);
    auto *port_row = new QHBoxLayout();
    Search_ports_button_ = new QToolButton(panel);
    // TRANSLATORS: the button that searches the serial ports, after their classic name
    Search_ports_button_->setText(Qtr("COM"));
    Search_ports_button_->setObjectName("Search_ports_button");
    Search_ports_button_->setToolTip(
        Qtr("Search the serial ports from 32 down to 0 for the machine"));
    connect(Search_ports_button_, &QToolButton::clicked, this, [this] {
        AdressePort_->setModified(false); // the search fills the field: a text typed is dropped
        Form_->Search_ports_Click([this] { Refresh(); });
        Refresh();
    });
    AdressePort_ = new QLineEdit("3", panel);
    AdressePort_->setObjectName("AdressePort");
    AdressePort_->setToolTip(Qtr("Port address"));
    AdressePort_->setMaximumWidth(200); // room for a device path
    Link_indicator_ = new QLabel(panel);
    Link_indicator_->setObjectName("Link_indicator");
    Link_indicator_->setFixedSize(16, 16);
    Link_indicator_->setStyleSheet("background-color: rgb(255, 0, 0); border: 1px solid black;");
    port_row->addWidget(Search_ports_button_);
    port_row->addWidget(AdressePort_);
    port_row->addWidget(Link_indicator_);
    port_row->addStretch();
    column->addLayout(port_row);

    // TRANSLATORS: the Grbl console's line before a command is typed
    Console_text_ = new QLineEdit(Qtr("Grbl command"), panel);
    Console_text_->setObjectName("Console_text");
    column->addWidget(Console_text_);
    auto *time_row = new QHBoxLayout();
    // TRANSLATORS: the elapsed time's field before a job has run
    Elapsed_time_ = new QLineEdit(Qtr("Time"), panel);
    Elapsed_time_->setObjectName("Elapsed_time");
    Elapsed_time_->setToolTip(Qtr("Time since the punch started"));
    Elapsed_time_->setReadOnly(true);
    time_row->addWidget(Elapsed_time_);
    Time_left_ = new QLabel(panel);
    Time_left_->setObjectName("Time_left");
    Time_left_->setToolTip(Qtr("Time left, from the file and the learned rate"));
    time_row->addWidget(Time_left_);
    column->addLayout(time_row);

    user_msg_list_ = new QPlainTextEdit(panel);
    user_msg_list_->setObjectName("user_msg_list");
    user_msg_list_->setToolTip(Qtr("User messages"));
    user_msg_list_->setReadOnly(true);
    user_msg_list_->setWordWrapMode(QTextOption::WordWrap); // a number is never cut in two
    user_msg_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(user_msg_list_, 1);

    auto *buttons = new QHBoxLayout();
    Punch_button_ = new QPushButton(Shown_caption("Punch"), panel);
    Punch_button_->setObjectName("Punch_button");
    Punch_button_->setToolTip(Qtr("Punch start"));
    Punch_button_->setEnabled(false);
    Pause_button_ = new QPushButton(Shown_caption("Pause"), panel);
    Pause_button_->setObjectName("Pause_button");
    Pause_button_->setToolTip(Qtr("Pause or resume punch"));
    Pause_button_->setEnabled(false);
    // TRANSLATORS: the button that ends a playback or cancels the punch job
    Stop_button_ = new QPushButton(Qtr("Stop"), panel);
    Stop_button_->setObjectName("Stop_button");
    Stop_button_->setToolTip(Qtr("Cancel punch"));
    Stop_button_->setEnabled(false);
    connect(Punch_button_, &QPushButton::clicked, this, [this] {
        Form_->Punch_button_Click([this] { Refresh(); });
        Refresh();
    });
    connect(Pause_button_, &QPushButton::clicked, this, [this] {
        Form_->Pause_button_Click();
        Refresh();
    });
    connect(Stop_button_, &QPushButton::clicked, this, [this] {
        Form_->Stop_button_Click();
        Refresh();
    });
    buttons->addWidget(Punch_button_);
    buttons->addWidget(Pause_button_);
    buttons->addWidget(Stop_button_);
    column->addLayout(buttons);
    Machine_slot_ = new QVBoxLayout(); // the machine panel, once Form1 exists
    column->addLayout(Machine_slot_);

    Progress_bar_ = new QProgressBar(panel);
    Progress_bar_->setObjectName("Progress_bar");
    Progress_bar_->setValue(0);
    column->addWidget(Progress_bar_);
    Punched_file_ = new QLabel(panel);
    Punched_file_->setObjectName("Punched_file");
    // One line, elided in the middle, so that the buttons above never move.
    Punched_file_->setFixedHeight(Punched_file_->fontMetrics().height());
    column->addWidget(Punched_file_);
    auto *Note_on_label = new QLabel(Qtr("Note on in mm"), panel);
    Note_on_label->setObjectName("Note_on_label");
    column->addWidget(Note_on_label);
}

void Main_window::Build_menus() {
    QMenu *file = menuBar()->addMenu(Qtr("&File"));
    Ouvre_midi_ = Add_entry(file, "Ouvre_midi", Qtr("&Open midi file..."));
    Ouvre_midi_->setShortcut(QKeySequence("Ctrl+O"));
    connect(Ouvre_midi_, &QAction::triggered, this, [this] {
        Form_->Open_midi_Click();
        Refresh();
    });
    connect(Add_entry(file, "Copy_book", Qtr("&Copy a book from scans...")), &QAction::triggered,
            this, [this] { Copy_book_Click(); });
    QMenu *folds = file->addMenu(Qtr("&Folding marks"));
    folds->menuAction()->setObjectName("Genere_plis");
    connect(Add_entry(folds, "Marque_plis", Qtr("&Live folding dots")), &QAction::triggered, this,
            [this] {
                Form_->Mark_folds_Click();
                Refresh();
            });
    connect(Add_entry(folds, "fich_GC_pliage", Qtr("&Generate folding file")), &QAction::triggered,
            this, [this] { Folding_file_Click(); });
    connect(Add_entry(file, "Export_roll", Qtr("&Export roll...")), &QAction::triggered, this,
            [this] {
                if (Form_->Accept(Command::Export))
                    Export_roll_Click(this, *Form_);
                Refresh();
            });
    Recent_menu_ = file->addMenu(Qtr("&Recent files"));
    Recent_menu_->menuAction()->setObjectName("Recent_files");
    Fill_recent_menu();
    QAction *quit = Add_entry(file, "quitter", Qtr("&Quit"));
    quit->setShortcut(QKeySequence("Ctrl+Q"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *tools = menuBar()->addMenu(Qtr("&Tools"));
    QMenu *upload = tools->addMenu(Qtr("Grbl &upload"));
    upload->menuAction()->setObjectName("Atmega328");
    Atmega328_ = upload;
    for (const Upload_board &carte : Upload_boards)
        connect(Add_entry(upload, carte.Menu_item, Qtr(carte.Caption)), &QAction::triggered, this,
                [this, &carte] {
                    Form_->Upload_firmware_Click(carte, [this] { Refresh(); });
                    Refresh();
                });
    connect(Add_entry(tools, "Param_perf", Qtr("&Settings")), &QAction::triggered, this,
            [this] { Settings_Click(); });
    mode_simu_ = Add_entry(tools, "mode_simu", Qtr("Si&mulate"));
    mode_simu_->setCheckable(true);
    connect(mode_simu_, &QAction::triggered, this, [this] {
        Form_->Simulation_mode_Click();
        Refresh();
    });
    connect(Add_entry(tools, "Transpose", Qtr("&Transpose...")), &QAction::triggered, this, [this] {
        if (Form_->Accept(Command::Note_choices))
            Transpose_Click(this, *Form_);
        Refresh();
    });
    Midi_menu_ = tools->addMenu(Qtr("MIDI &output"));
    Midi_menu_->menuAction()->setObjectName("Sortie_midi");
    connect(Midi_menu_, &QMenu::aboutToShow, this, [this] { Fill_midi_menu(); });

    // View: the roll's zoom with the desktop's keys beside its own letters, and Play.
    Roll_view_context &view = Form_->View_context();
    QMenu *view_menu = menuBar()->addMenu(Qtr("&View"));
    view_menu->menuAction()->setObjectName("View_menu");
    QAction *zoom_in = Add_entry(view_menu, "View_zoom_in", Qtr("Zoom &in (h)"));
    zoom_in->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
    connect(zoom_in, &QAction::triggered, this, [&view] { Zoom_in_Click(view); });
    QAction *zoom_out = Add_entry(view_menu, "View_zoom_out", Qtr("Zoom &out (g)"));
    zoom_out->setShortcut(QKeySequence::ZoomOut);
    connect(zoom_out, &QAction::triggered, this, [&view] { Zoom_out_Click(view); });
    QAction *zoom_reset = Add_entry(view_menu, "View_zoom_default", Qtr("&Default zoom (j)"));
    zoom_reset->setShortcut(QKeySequence("Ctrl+0"));
    connect(zoom_reset, &QAction::triggered, this, [&view] { Zoom_reset_Click(view); });
    connect(Add_entry(view_menu, "View_play", Qtr("&Play (p)")), &QAction::triggered, this, [this] {
        Form_->Play_piece_Click();
        Refresh();
    });

    QMenu *help = menuBar()->addMenu(Qtr("&Help"));
    QAction *keys = Add_entry(help, "Keys_help", Qtr("&Keys..."));
    keys->setShortcut(QKeySequence::HelpContents); // F1
    connect(keys, &QAction::triggered, this, [this] { Keys_help_Click(); });
    QAction *about = Add_entry(help, "apropos", Qtr("&About Tamvik"));
    connect(about, &QAction::triggered, this, [this] { About_Click(); });

    // The roll view's context menu; the letters are the keys that do the same.
    // TRANSLATORS: the roll view's context menu
    zoom_ = new QMenu(Qtr("Zoom"), this);
    zoom_->setObjectName("zoom");
    connect(Add_entry(zoom_, "zoom_plus", Qtr("&Zoom + (h)")), &QAction::triggered, this,
            [&view] { Zoom_in_Click(view); });
    connect(Add_entry(zoom_, "zoom_moins", Qtr("Zoom &- (g)")), &QAction::triggered, this,
            [&view] { Zoom_out_Click(view); });
    connect(Add_entry(zoom_, "zoom_defaut", Qtr("&Default (j)")), &QAction::triggered, this,
            [&view] { Zoom_reset_Click(view); });
    connect(Add_entry(zoom_, "Efface_marques", Qtr("&Clear marks (Delete)")), &QAction::triggered,
            this, [this, &view] {
                Clear_marks_Click(view);
                Refresh();
            });
    connect(Add_entry(zoom_, "Play_morceau", Qtr("&Play (p)")), &QAction::triggered, this, [this] {
        Form_->Play_piece_Click();
        Refresh();
    });
}

void Main_window::Fill_midi_menu() {
    Midi_menu_->clear();
    auto *group = new QActionGroup(Midi_menu_);
    for (const Midi_device &device : Form_->Midi_outputs()) {
        QAction *entry = Midi_menu_->addAction(Q(device.Nom));
        entry->setCheckable(true);
        entry->setChecked(device.Id == Form_->Midi_output());
        entry->setEnabled(Allows(Form_->State(), Command::Midi_output));
        group->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, id = device.Id] { Form_->Choose_midi_output(id); });
    }
}

// Returning true ends the event here; false lets it go on to its receiver. Only key presses can be
// stopped, while mouse presses are looked at and passed on.
bool Main_window::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        // One press can be seen here several times: by the native window, for which this cast
        // gives null, then by the focused widget, then by its parents if it ignores the key.
        // Requiring the focused widget keeps just one of these.
        auto *widget = qobject_cast<QWidget *>(watched);
        // Every key of this window and its dialogs passes the key table once, on its way
        // to the focus.
        if (widget && widget == QApplication::focusWidget() && Own_window(widget->window()))
            return Key_pressed(watched, static_cast<QKeyEvent *>(event));
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == Console_text_) {
            // The left button is passed as 1 and any other as 2. The press then goes on to the
            // field, which still places its caret or opens its menu.
            Form_->Console_mouse_down(Console_text_->text().toStdString(),
                                      mouse->button() == Qt::LeftButton ? 1 : 2);
            Refresh();
        }
    }
    return false;
}

// Follows the chain of parents, so a box opened by one of this window's dialogs counts as well as
// the dialog itself. The file dialog has to be ruled out before that walk, because it may well
// have this window as an ancestor.
bool Main_window::Own_window(const QWidget *window) const {
    if (window == this)
        return true;
    if (qobject_cast<const QFileDialog *>(window))
        return false; // its Alt keys move through the folders
    for (const QWidget *up = window->parentWidget(); up; up = up->parentWidget())
        if (up == this)
            return true;
    return false;
}

bool Main_window::Key_pressed(QObject *receiver, QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
        return false; // a modifier alone: the menu bar's Alt
    default:
        break;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (!alt && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab))
        return false; // Tab and Shift+Tab move the focus from anywhere, the roll included
    const QWidget *focus = QApplication::focusWidget();
    if (focus->window() != this) {
        // A dialog keeps its plain keys; its Alt keys are the machine's, as everywhere,
        // and type nothing (its mnemonics were shortcuts, handled before the key).
        if (!alt)
            return false;
        Form_->Form_KeyDown(Key_code(event->key()), Shift_state(event->modifiers()), true);
        Refresh();
        return true;
    }
    const bool in_field = focus == Console_text_ || focus == AdressePort_;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Without a machine the console takes no character; it says so once.
    if (receiver == Console_text_ && !alt && !Form_->Port_open() && !event->text().isEmpty() &&
        event->text().front().isPrint()) {
        Form_->Console_key_press(event->text().front().unicode());
        Refresh();
        return true;
    }
    if (receiver == Console_text_ && enter && !alt) {
        Form_->Console_key_press(13); // sends the command and shows the replies
        Refresh();
        return true;
    }
    const bool table =
        Form_->Form_KeyDown(Key_code(event->key()), Shift_state(event->modifiers()), in_field);
    Refresh();
    // A field keeps every key the table left to it; the roll picture has no keys of its
    // own; an Alt key types nothing anywhere.
    return (in_field && table) || receiver == Roll_->Roll_picture() || alt;
}

void Main_window::Console_text_change(const QString &edited) {
    // Form_ answers with the text to keep. setText would send the caret to the end, so it is
    // called only when that text differs from what was typed; otherwise each letter typed in the
    // middle would lose its place.
    const QString kept = Q(Form_->Console_text_change(edited.toStdString()));
    if (kept != edited) {
        const QSignalBlocker quiet(Console_text_);
        Console_text_->setText(kept);
    }
    Refresh();
}

void Main_window::Keys_help_Click() {
    if (!Keys_help_) {
        QString rows;
        for (const Key_help_row &row : Key_help)
            rows += QString("<tr><td><b>%1</b></td><td>%2</td></tr>")
                        .arg(Qtr(row.Keys).toHtmlEscaped(), Qtr(row.Action).toHtmlEscaped());
        // TRANSLATORS: the title of Help > Keys...
        Keys_help_ = new QMessageBox(QMessageBox::NoIcon, Qtr("Keys"),
                                     "<table cellspacing=6>" + rows + "</table><p>" +
                                         Qtr("Plain keys act while neither the console nor the "
                                             "port field has the focus.")
                                             .toHtmlEscaped() +
                                         "</p>",
                                     QMessageBox::Close, this);
        Keys_help_->setObjectName("Keys_help_box");
        Keys_help_->setModal(false);
    }
    Keys_help_->show();
    Keys_help_->raise();
}

void Main_window::About_Click() {
    if (!About_)
        About_ = new Form3(this, Maker_web_page, [this] { Form_->Open_maker_page(); });
    About_->show();
    About_->raise();
}

void Main_window::Settings_Click() {
    Form_->Settings_Click();
    if (!Settings_)
        Settings_ = new Settings_dialog(this, *Form_, Store_, [this] { Refresh(); });
    Settings_->Refresh();
    Settings_->show();
    Settings_->raise();
}

void Main_window::Copy_book_Click() {
    // It keeps its images and corners while the program runs; the book it writes opens here,
    // its damaged holes marked on the roll.
    if (!Scan_)
        Scan_ = new Scan_dialog(this, *Form_, [this](const Book_scan_outcome &book) {
            Roll_->Show_book_marks(book.Midi, Book_marks_of(book.Places));
            if (Form_->Accept(Command::Open))
                Open_found_files({book.Midi});
            Refresh();
        });
    Scan_->show();
    Scan_->raise();
}

void Main_window::Folding_file_Click() {
    if (!Form_->Folding_file_Click())
        return;
    // It keeps its fields while it is open; once closed it starts again from the fold length.
    if (!Folding_)
        Folding_ = new Folding_dialog(this, *Form_, [this] { Refresh(); });
    Folding_->show();
    Folding_->raise();
}

void Main_window::Start() {
    Form_->Form_Load();
    Refresh();
    // The size and place the window had when it was last closed.
    if (const auto geometry = Store_.Read("Window", "Geometry", ""); geometry && !geometry->empty())
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*geometry)));
    show();
    Roll_->Roll_picture()->setFocus(Qt::OtherFocusReason); // the keys zoom and scroll at once
    // Once the window is on the screen, from the event loop: the pieces named on the command
    // line are opened and drawn at once, while the board is asked from the loop beside them.
    QTimer::singleShot(0, this, [this] {
        Loop_started_ = true;
        Form_->Spawn(Form_->Machine_startup(), [this] { Refresh(); });
        Open_found_files(std::exchange(Files_after_start_, {}));
        Refresh();
    });
}

void Main_window::Open_given_files(const QStringList &paths) {
    std::vector<std::string> found;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (file.isFile())
            found.push_back(file.absoluteFilePath().toStdString());
        else
            Form_->Report(Fill(Tr("Cannot open %1: no such file"), path.toStdString()));
    }
    if (found.empty())
        return;
    if (!Loop_started_) { // opened once the window is shown
        Files_after_start_.insert(Files_after_start_.end(), found.begin(), found.end());
        return;
    }
    Open_found_files(std::move(found));
}

void Main_window::Fill_recent_menu() {
    Recent_menu_->clear();
    for (const std::string &path : Recent_files(Store_)) {
        QAction *entry = Recent_menu_->addAction(Q(path));
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!std::filesystem::is_regular_file(path)) {
                Form_->Report(Fill(Tr("Cannot open %1: no such file"), path));
                Refresh();
                return;
            }
            if (Form_->Accept(Command::Open))
                Open_found_files({path});
        });
    }
    Recent_menu_->setEnabled(!Recent_menu_->isEmpty());
}

void Main_window::dragEnterEvent(QDragEnterEvent *event) {
    if (!Dropped_pieces(event->mimeData()).empty())
        event->acceptProposedAction();
}

void Main_window::dropEvent(QDropEvent *event) {
    std::vector<std::string> pieces = Dropped_pieces(event->mimeData());
    if (pieces.empty())
        return;
    event->acceptProposedAction();
    if (Form_->Accept(Command::Open))
        Open_found_files(std::move(pieces)); // as a choice of the same files in the open dialog
    Refresh();
}

void Main_window::Open_found_files(std::vector<std::string> found) {
    if (found.empty())
        return;
    Boxes_->Give(std::move(found));
    Form_->Open_midi_Click();
    Refresh();
}

void Main_window::Refresh() {
    // The title names the open piece; a piece opened joins the recent files.
    const Piece_state &piece = Form_->Piece();
    const std::string opened = piece.Longueur_nom != 0 ? piece.Fichier_midi : std::string();
    if (opened != Shown_piece_) {
        Shown_piece_ = opened;
        setWindowTitle(opened.empty() ? Qtr(Main_caption)
                                      : Q(std::filesystem::path(opened).filename().string()) +
                                            QString::fromUtf8(" \u2014 Tamvik"));
        if (!opened.empty()) {
            Remember_recent_file(Store_, piece.Reprise ? opened + ".rep" : opened);
            Fill_recent_menu();
        }
    }
    // The message list only grows (new text is appended to what is shown) unless it was cut.
    const std::string &text = Form_->Messages().Text;
    if (text.size() != Shown_message_length_ || Form_->Messages().Outages != Shown_cuts_) {
        if (text.size() > Shown_message_length_ && Shown_message_length_ > 0 &&
            Form_->Messages().Outages == Shown_cuts_) {
            user_msg_list_->moveCursor(QTextCursor::End);
            user_msg_list_->insertPlainText(Q(text.substr(Shown_message_length_)));
        } else {
            user_msg_list_->setPlainText(Q(text));
        }
        Shown_message_length_ = text.size();
        Shown_cuts_ = Form_->Messages().Outages;
        QTextCursor caret = user_msg_list_->textCursor();
        caret.setPosition(static_cast<int>(std::min<size_t>(
            Form_->Messages().Caret, user_msg_list_->document()->characterCount() - 1)));
        user_msg_list_->setTextCursor(caret);
        user_msg_list_->ensureCursorVisible();
    }

    const Control_state &c = Form_->Controls();
    const Link_state &link = Form_->Link_status();
    if (!AdressePort_->isModified() &&
        AdressePort_->text().toStdString() != Form_->Settings().AdressePort) {
        const QSignalBlocker quiet(AdressePort_);
        AdressePort_->setText(Q(Form_->Settings().AdressePort));
    }
    if (!(link.Link_indicator == Shown_shape_)) {
        Shown_shape_ = link.Link_indicator;
        Link_indicator_->setStyleSheet(
            QString("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                .arg(link.Link_indicator.R)
                .arg(link.Link_indicator.G)
                .arg(link.Link_indicator.B));
        Link_indicator_->setToolTip(Indicator_meaning(link.Link_indicator));
    }
    if (Console_text_->text().toStdString() != link.Console_text) {
        const QSignalBlocker quiet(Console_text_);
        Console_text_->setText(Q(link.Console_text));
    }
    if (link.Console_greyed != Shown_grey_) {
        Shown_grey_ = link.Console_greyed;
        QPalette console = Console_text_->palette();
        console.setColor(
            QPalette::Text,
            palette().color(Shown_grey_ ? QPalette::Disabled : QPalette::Active, QPalette::Text));
        Console_text_->setPalette(console);
    }
    const Job_state &job = Form_->Job();
    if (Elapsed_time_->text() != Q(job.Elapsed_time))
        Elapsed_time_->setText(Q(job.Elapsed_time));
    const QString time_left = job.Job_actif ? Q(job.Time_left) : QString(); // cleared after a job
    if (Time_left_->text() != time_left)
        Time_left_->setText(time_left);
    if (const QString pause = Shown_caption(job.Pause_caption); Pause_button_->text() != pause)
        Pause_button_->setText(pause);
    const Program_state state = Form_->State();
    Pause_button_->setEnabled(Allows(state, Command::Pause));
    mode_simu_->setChecked(link.Simulation_active);
    const QString punched = Q(c.Punched_file);
    const QString elided = Punched_file_->fontMetrics().elidedText(
        punched, Qt::ElideMiddle, Punched_file_->contentsRect().width());
    if (Punched_file_->text() != elided)
        Punched_file_->setText(elided);
    Punched_file_->setToolTip(punched.isEmpty() ? Qtr("Midi file being punched") : punched);
    if (const QString caption = Shown_caption(c.Punch_button_caption);
        Punch_button_->text() != caption)
        Punch_button_->setText(caption);
    // Every control is enabled from the one table of what the program's state allows.
    Punch_button_->setEnabled(Form_->Generation().Punch_button_enabled &&
                              Allows(state, Command::Punch));
    Stop_button_->setEnabled(Allows(state, Command::Stop));
    Ouvre_midi_->setEnabled(Allows(state, Command::Open));
    Atmega328_->setEnabled(Allows(state, Command::Upload));
    AdressePort_->setEnabled(Allows(state, Command::Port));
    Console_text_->setEnabled(Allows(state, Command::Console));
    mode_simu_->setEnabled(Allows(state, Command::Simulate));
    if (const QString status = Status_text(state, link); statusBar()->currentMessage() != status)
        statusBar()->showMessage(status);
    if (const QString position = Position_text(link, locale()); Head_position_->text() != position)
        Head_position_->setText(position);
    Roll_->Show_head(Head_position(link));
    Machine_panel_->Refresh();
    for (const auto &[action, command] : Greyed_)
        if (action->objectName() != "Recent_files" || !Recent_menu_->isEmpty())
            action->setEnabled(Allows(state, command));
    if (Settings_)
        Settings_->Refresh(); // a scale, a resume file or the width search changed the record
}

void Main_window::closeEvent(QCloseEvent *event) {
    if (!Quit_confirmed_ && Form_->Quit_needs_stop()) {
        event->ignore(); // the program never ends with the machine cutting
        if (!Quitting_)
            Ask_before_quit();
        return;
    }
    Store_.Write("Window", "Geometry",
                 saveGeometry().toBase64().toStdString()); // kept with the settings
    Form_->Form_QueryUnload();
    event->accept();
}

void Main_window::Ask_before_quit() {
    if (Quit_question_) {
        Quit_question_->raise();
        return;
    }
    const bool upload = Form_->State() == Program_state::Uploading;
    auto *box = new QMessageBox(
        // TRANSLATORS: the title of the question asked when closing while the machine works
        QMessageBox::Question, Qtr("Quit"),
        upload ? Qtr("Grbl is being written onto the board. Quit once the upload is over?")
               : Qtr("The machine is working. Stop it as Stop does and quit? A stopped roll can "
                     "be finished later from its resume file."),
        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName("Quit_question");
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    Quit_question_ = box;
    connect(box, &QMessageBox::finished, this, [this](int answer) {
        if (answer == QMessageBox::Yes)
            Stop_and_quit();
    });
    box->open();
}

void Main_window::Stop_and_quit() {
    if (std::exchange(Quitting_, true))
        return;
    if (Quit_question_)
        Quit_question_->close();
    Form_->Stop_before_quit([this] {
        Quit_confirmed_ = true;
        close();
    });
    Refresh();
}

} // namespace tamvik
