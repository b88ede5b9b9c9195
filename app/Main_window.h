// The Qt main window: shows Form1's state and turns menus, clicks, keys and the close
// request into Form1's handlers.
#pragma once

#include "app/Form1.h"
#include "app/Given_files_dialogs.h"
#include "app/Program_state.h"
#include "platform/alsa/System_midi_devices.h"
#include "platform/qt/Qt_browser.h"
#include "platform/qt/Qt_child_process.h"
#include "platform/qt/Qt_clock.h"
#include "platform/qt/Qt_device_notifier.h"
#include "platform/qt/Qt_dialogs.h"
#include "platform/qt/Qt_documents_folder.h"
#include "platform/qt/Qt_locale.h"
#include "platform/qt/Qt_mouse_pointer.h"
#include "platform/qt/Qt_process_terminator.h"
#include "platform/qt/Qt_progress_gauge.h"
#include "platform/qt/Qt_serial_port.h"
#include "platform/qt/Qt_settings_store.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QString;
class QToolButton;

class QVBoxLayout;

namespace tamvik {

class Folding_dialog;
class Machine_panel;
class Form3;
class Roll_view_widget;
class Scan_dialog;
class Settings_dialog;

class Main_window : public QMainWindow {
  public:
    // `terminator` replaces the real process terminator (tests must not end other copies).
    explicit Main_window(Process_terminator *terminator = nullptr);
    ~Main_window() override;

    // Runs the start-up steps that need no board, shows the window, then (from the event
    // loop) the steps that talk to the board.
    void Start();
    // Opens the files named on the command line as a choice in the open dialog would be
    // opened (several make a batch); a missing file is reported in the message list. main.
    void Open_given_files(const QStringList &paths);
    // Renders Form1's state into the widgets.
    void Refresh();
    Form1 &Form() { return *Form_; }

  protected:
    void closeEvent(QCloseEvent *event) override;
    // The window sees every key of its own and its dialogs' windows before their controls
    // (the key table), and the clicks on the console.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // MIDI (.mid, .midi, .kar) and resume files dropped on the window open as a choice of
    // them in the open dialog would.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void Build_left_panel(QWidget *panel);
    void Build_menus();
    void About_Click();
    // Tools > Settings and File > Folding marks > Generate folding file.
    void Settings_Click();
    void Folding_file_Click();
    // File > Copy a book from scans...: the scan window, beside this one.
    void Copy_book_Click();
    // Help > "Keys...": the list of keys, in a window that stays open beside the main one.
    void Keys_help_Click();
    // Tools > MIDI output: the built-in synthesizer and the system's MIDI ports, as now.
    void Fill_midi_menu();
    // True for this window and the dialogs it owns (not the open dialog): their keys
    // pass the key table.
    bool Own_window(const QWidget *window) const;
    // A key pressed anywhere in the window or its dialogs; true when the control must not
    // get it.
    bool Key_pressed(QObject *receiver, QKeyEvent *event);
    // Closing while the machine works: asks whether to stop it first (a box that returns to
    // the event loop).
    void Ask_before_quit();
    // Stops the machine as Stop does, then closes the window once it is stopped.
    void Stop_and_quit();
    // File > Recent files: the pieces last opened, newest first.
    void Fill_recent_menu();
    // Opens files that exist (full paths) as a choice in the open dialog would be.
    void Open_found_files(std::vector<std::string> found);
    // The user edited the console (a key, a paste, a cut): the console's rules apply.
    void Console_text_change(const QString &edited);

    Qt_settings_store Store_;
    Qt_clock Clock_;
    Qt_documents_folder Documents_;
    Qt_process_terminator Real_terminator_;
    Qt_browser Browser_;
    Qt_locale Locale_;
    Qt_mouse_pointer Pointer_;
    Qt_serial_port Port_;
    Qt_device_notifier Notifier_;
    System_midi_devices Midi_;
    Qt_child_process Process_;
    std::unique_ptr<Qt_dialogs> Dialogs_;
    std::unique_ptr<Given_files_dialogs> Boxes_;
    std::unique_ptr<Qt_progress_gauge> Gauge_;
    std::unique_ptr<Form1> Form_;
    Form3 *About_ = nullptr;
    QPointer<Settings_dialog> Settings_; // destroyed when the user closes it
    QPointer<Folding_dialog> Folding_;
    QPointer<Scan_dialog> Scan_; // kept with its images once closed (which stops its scan)
    QMessageBox *Keys_help_ = nullptr;
    QPointer<QMessageBox> Quit_question_;
    bool Quit_confirmed_ = false;                // the machine is stopped: closing quits
    bool Quitting_ = false;                      // a stop before quitting runs
    std::vector<std::string> Files_after_start_; // named before the window was shown
    bool Loop_started_ = false;                  // Start's first pass of the event loop ran

    QLineEdit *AdressePort_ = nullptr;
    QToolButton *Search_ports_button_ = nullptr;
    QLabel *Link_indicator_ = nullptr;
    QLabel *Head_position_ = nullptr;
    Machine_panel *Machine_panel_ = nullptr;
    QVBoxLayout *Machine_slot_ = nullptr;
    QLineEdit *Console_text_ = nullptr;
    QLineEdit *Elapsed_time_ = nullptr;
    QLabel *Time_left_ = nullptr;
    QPlainTextEdit *user_msg_list_ = nullptr;
    QPushButton *Punch_button_ = nullptr;
    QPushButton *Pause_button_ = nullptr;
    QPushButton *Stop_button_ = nullptr;
    QProgressBar *Progress_bar_ = nullptr;
    QLabel *Punched_file_ = nullptr;
    QAction *Ouvre_midi_ = nullptr;
    QAction *mode_simu_ = nullptr;
    QMenu *zoom_ = nullptr;
    QMenu *Midi_menu_ = nullptr;
    QMenu *Recent_menu_ = nullptr;
    std::vector<std::pair<QAction *, Command>> Greyed_; // menu entries the state table enables
    std::string Shown_piece_;                           // the piece the title names
    QMenu *Atmega328_ = nullptr;
    Roll_view_widget *Roll_ = nullptr;
    size_t Shown_message_length_ = 0;
    unsigned Shown_cuts_ = 0;
    Indicator_colour Shown_shape_{-1, -1, -1};
    bool Shown_grey_ = false;
};

} // namespace tamvik
