// A punch job over the real QSerialPort code against fake-grbl on a pseudo-terminal: the
// piece opened by the program's road (settings, Varnel scale, folder of its own), the
// link on port 7, the job, and a port that checks that one line at a time is in flight.
// For the tests and benchmarks that link the machine, opening and Qt platform libraries.
#pragma once

#include "Fake_board.h"
#include "Qt_run_task.h"
#include "Temporary_folder.h"
#include "machine/Job_lines.h"
#include "machine/Punch_job.h"
#include "opening/Choose_piece.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Qt_clock.h"
#include "platform/qt/Qt_serial_port.h"
#include "platform/qt/Serial_device_rule.h"
#include "scales/Scales.h"

#include <QCoreApplication>

#include <fstream>
#include <sstream>

namespace tamvik::test {

// The real port with a count of the lines written against Grbl's replies: a line
// written while the reply to an earlier one is still due raises In_flight_max above 1.
struct Counting_port : Serial_port {
    Qt_serial_port Port;
    int64_t Lines = 0, Replies = 0;
    int64_t In_flight_max = 0;
    std::string Partial;
    Counting_port() {
        Port.On_receive = [this](int code) {
            if (On_receive)
                On_receive(code);
        };
        Port.On_lost = [this] {
            if (On_lost)
                On_lost();
        };
    }
    bool Set_port_number(int number) override { return Port.Set_port_number(number); }
    int Port_number() const override { return Port.Port_number(); }
    bool Set_device_path(const std::string &path) override { return Port.Set_device_path(path); }
    bool Open() override { return Port.Open(); }
    void Close() override { Port.Close(); }
    bool Is_open() const override { return Port.Is_open(); }
    std::string Last_error() const override { return Port.Last_error(); }
    bool Last_open_refused() const override { return Port.Last_open_refused(); }
    void Configure(const Line_settings &settings) override { Port.Configure(settings); }
    std::string Device_path(int number) const override { return Port.Device_path(number); }
    bool Bytes_waiting() const override { return Port.Bytes_waiting(); }
    void Write(std::string_view text) override {
        if (text == "\x18")
            Replies = Lines; // a reset answers nothing that was pending
        else if (text.ends_with('\r'))
            In_flight_max = std::max(In_flight_max, ++Lines - Replies);
        Port.Write(text);
    }
    std::string Read_all() override {
        std::string text = Port.Read_all();
        Partial += text;
        for (size_t end; (end = Partial.find('\n')) != std::string::npos; Partial.erase(0, end + 1))
            if (Partial.starts_with("ok") || Partial.starts_with("error:"))
                ++Replies;
        return text;
    }
};

struct Qt_job_rig : Open_piece {
    Generation_state &State = Generation;
    Temporary_folder Folder;
    Fake_board Board;
    Qt_clock Clock;
    Wait_loop Loop{Clock};
    Counting_port Port;
    Fake_messages Messages;
    Fake_pointer Pointer;
    Fake_progress Gauge;
    Fake_dialogs Dialogs;
    Fake_settings_store Store;
    Fake_locale Locale;
    Link_state Link_st;
    Serial_link Link{Link_st, Record, {Port, Clock, Loop, Messages, Pointer}};
    Job_state Job;
    std::string Caption = "Punch";
    Punch_job Punch{Job, Link, Job_sources{Piece, State, Record, Scale, Caption},
                    Job_platform{Clock, Loop, Messages, Gauge, Dialogs, Store, Locale},
                    Job_hooks{}};

    // fake-grbl with `options`, in laser mode, and its log in the rig's folder.
    Qt_job_rig(const QString &fake_grbl, QStringList options)
        : Board(fake_grbl, options << "--laser-mode"
                                   << "--log" << QString::fromStdString(Log_path())) {
        Set_serial_device_override(7, Board.Path);
        Record.AdressePort = "7";
        Def_notes_Varnel(Scale);
    }
    ~Qt_job_rig() { Loop.Cancel_all(); }

    // Runs a procedure of the link or the job to its end on Qt's event loop.
    template <typename T> auto Run(Task<T> task, int limit_ms = 120000) {
        return Qt_run_task(Loop, std::move(task), limit_ms);
    }
    std::string Log_path() const { return (Folder.Path() / "fake-grbl.log").string(); }

    // Opens `midi` (a MIDI or resume file) as the open dialog does and writes its G-code.
    bool Open(const std::string &midi) {
        Piece.Liste_fichiers = {midi};
        Piece.Nb_fichiers = 1;
        Piece.Index_fichier = 0;
        Piece.Marque_debut = 0;
        Piece.Marque_fin = Marque_fin_unset;
        if (Take_chosen_file(Piece, Dialog, Messages, Locale.Decimal_separator()) !=
            Piece_choice::Chosen)
            return false;
        Piece.Longueur_nom = 1;
        const Piece_services services{Messages, Gauge, Locale, Folder.Path().string() + "/",
                                      {},       {}};
        const Piece_result result = Prepare_piece(services, Pointer);
        return result.Code_erreur_midi == 0 && result.Generation.Code == Code_generation::Ok;
    }
    bool Connect() {
        const auto found = Run(Link.Open_and_detect());
        return found && *found && **found == Detection_result::Banner;
    }

    // The lines fake-grbl received ("> line" entries of its log), in order, but the job's
    // question "$$" for the settings it relies on.
    std::vector<std::string> Received() const {
        std::vector<std::string> lines = Log_entries("> ");
        std::erase(lines, "$$");
        return lines;
    }
    // The entries of the log that begin with `prefix`, without it.
    std::vector<std::string> Log_entries(const std::string &prefix) const {
        std::ifstream in(Log_path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(prefix))
                lines.push_back(line.substr(prefix.size()));
        return lines;
    }
};

} // namespace tamvik::test
