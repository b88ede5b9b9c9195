// The real main window, offscreen, punching a short piece on fake-grbl through its own
// buttons: Punch sends every line of the G-code file, Pause holds and resumes it, Stop
// cancels it with a resume file left next to the piece.
#include "Offscreen_home.h"
#include "Open_dialog.h"
#include "app/Main_window.h"
#include "app/Roll_view_widget.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/Serial_device_rule.h"
#include "tests/support/Midi_writer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

using namespace tamvik;

namespace {

QTemporaryDir *Home = nullptr;

// A piece of one note after another on the given keys of the Varnel scale, `ticks` each.
QString Write_piece(const QString &name, std::initializer_list<int> keys, int ticks) {
    test::Midi_track track;
    track.Tempo(0, 500000);
    for (int key : keys)
        track.Note_on(0, 0, key, 100).Note_off(ticks, 0, key);
    track.End();
    const test::Bytes bytes = test::Midi_file(0, 480, {track});
    const QString path = Home->path() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// A few quarter notes on the Varnel scale's tracks.
QString Write_short_piece(const QString &name) {
    return Write_piece(name, {60, 62, 64, 65, 67, 69, 71, 72}, 480);
}

// A piece whose notes lie on other tracks than Write_short_piece's, so its file differs.
QString Write_other_piece(const QString &name) {
    return Write_piece(name, {74, 76, 77, 79}, 960);
}

// The lines of a G-code file as the job sends them (the origin line the job's own).
QStringList Lines_to_send(const QString &gcode_path) {
    QFile gcode(gcode_path);
    gcode.open(QIODevice::ReadOnly);
    QStringList written;
    for (const QByteArray &line : gcode.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            written << QString::fromUtf8(line.trimmed());
    written.replaceInStrings(QRegularExpression("^G92 .*"), "G92 X5 Y0 Z-1");
    return written;
}

// fake-grbl in laser mode on a pseudo-terminal that port 3 names, logging what it receives.
struct Board {
    QProcess Process;
    QString Log = Home->path() + "/received.log";
    explicit Board(QStringList options = {}) {
        QFile::remove(Log);
        Process.start(FAKE_GRBL_PATH, QStringList{"--laser-mode", "--log", Log} + options);
        Process.waitForReadyRead(5000);
        Set_serial_device_override(3, Process.readLine().trimmed().toStdString());
    }
    ~Board() {
        Process.kill();
        Process.waitForFinished(2000);
    }
    // The lines the board received, in order; the empty lines that end "!" and "~" and the
    // job's question "$$" left out.
    QStringList Lines() const {
        QFile file(Log);
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        for (const QByteArray &entry : file.readAll().split('\n'))
            if (entry.startsWith("> ") && entry.size() > 2 && entry != "> $$")
                lines << QString::fromUtf8(entry.mid(2));
        return lines;
    }
    // Every entry of the log, real-time bytes included ("* 0x85 jog cancel").
    QStringList Entries() const {
        QFile file(Log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Plays the user while the job runs: answers "No" to every question and acts on each tick.
struct User {
    QTimer Ticks;
    explicit User(std::function<void()> act) {
        QObject::connect(&Ticks, &QTimer::timeout, [act] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            act();
        });
        Ticks.start(20);
    }
};

QString Messages(Main_window &window) {
    return window.findChild<QPlainTextEdit *>("user_msg_list")->toPlainText();
}

} // namespace

TEST(Punching_in_the_window, punch_sends_every_line_and_pause_holds_until_resume) {
    Board board;
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString piece = Write_short_piece("short.mid");
    window.Open_given_files({piece});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window)); // the piece opens after them
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    auto *pause = window.findChild<QPushButton *>("Pause_button");
    ASSERT_TRUE(punch && pause);
    ASSERT_TRUE(punch->isEnabled()) << Messages(window).toStdString();

    bool paused = false, resumed = false;
    User user([&] {
        if (!paused && window.Form().Job().Trous_envoyes >= 2 && pause->isEnabled()) {
            QTest::mouseClick(pause, Qt::LeftButton);
            paused = true;
        } else if (paused && !resumed && Messages(window).contains("Hit Resume to go on")) {
            EXPECT_EQ(pause->text(), "Resume");
            QTest::mouseClick(pause, Qt::LeftButton);
            resumed = true;
        }
    });
    QTest::mouseClick(punch, Qt::LeftButton); // starts the job and returns at once
    EXPECT_FALSE(punch->isEnabled());
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    user.Ticks.stop();

    EXPECT_TRUE(paused && resumed);
    EXPECT_TRUE(Messages(window).contains("End of punch")) << Messages(window).toStdString();
    EXPECT_FALSE(Messages(window).contains("Punch cancelled"));
    QFile gcode(Home->path() + "/Documents/Tamvik/Temp/short.mid.gcode");
    ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
    QStringList written;
    for (const QByteArray &line : gcode.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            written << QString::fromUtf8(line.trimmed());
    // The job states the origin itself: the whole piece starts at Y0.
    written.replaceInStrings(QRegularExpression("^G92 .*"), "G92 X5 Y0 Z-1");
    EXPECT_EQ(board.Lines().join('\n').toStdString(), written.join('\n').toStdString());
    EXPECT_EQ(window.findChild<QLineEdit *>("Elapsed_time")->text().count(':'), 2);
    // The real file was named below the opening's report, and the time left went with the job.
    EXPECT_TRUE(Messages(window).contains("Ready to punch"));
    EXPECT_TRUE(Messages(window).contains("\nSending file : " + gcode.fileName() + "\n"))
        << Messages(window).toStdString();
    EXPECT_EQ(window.findChild<QLabel *>("Time_left")->text(), "");
    window.close();
}

TEST(Punching_in_the_window, stop_cancels_the_job_and_leaves_a_resume_file) {
    Board board;
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString piece = Write_short_piece("stopped.mid");
    QFile::remove(piece + ".rep");
    window.Open_given_files({piece});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window)); // the piece opens after them
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    auto *stop = window.findChild<QPushButton *>("Stop_button");
    ASSERT_TRUE(punch && stop && punch->isEnabled());

    bool stopped = false;
    User user([&] {
        if (!stopped && window.Form().Job().Trous_envoyes >= 5 && stop->isEnabled()) {
            QTest::mouseClick(stop, Qt::LeftButton);
            stopped = true;
        }
    });
    QTest::mouseClick(punch, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    user.Ticks.stop();

    EXPECT_TRUE(stopped);
    EXPECT_TRUE(Messages(window).contains("Punch cancelled")) << Messages(window).toStdString();
    EXPECT_TRUE(QFile::exists(piece + ".rep"));
    EXPECT_TRUE(board.Lines().contains("M5"));
    EXPECT_TRUE(punch->isEnabled());
    window.close();
}

TEST(Punching_in_the_window, a_punch_click_that_comes_during_an_opening_streams_the_piece_opened) {
    Board board;
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    window.Open_given_files({Write_short_piece("first.mid")});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    ASSERT_TRUE(punch->isEnabled());
    const QString second = Write_other_piece("second.mid");
    User user([] {}); // answers No to the fold question
    // The click reaches the window while the second piece opens: queued behind the
    // opening, it is handled once the opening is over.
    QTimer::singleShot(0, &window, [&] {
        const QPointF centre = QRectF(punch->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                punch, new QMouseEvent(type, centre, punch->mapToGlobal(centre), Qt::LeftButton,
                                       Qt::LeftButton, Qt::NoModifier));
        window.Open_given_files({second});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages(window).contains("Sending file"); }, 10000));
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    EXPECT_TRUE(Messages(window).contains("second.mid.gcode")) << Messages(window).toStdString();
    EXPECT_TRUE(Messages(window).contains("End of punch"));
    EXPECT_EQ(board.Lines().join('\n').toStdString(),
              Lines_to_send(Home->path() + "/Documents/Tamvik/Temp/second.mid.gcode")
                  .join('\n')
                  .toStdString());
    window.close();
}

TEST(Punching_in_the_window,
     while_a_job_runs_the_controls_follow_its_state_and_refuse_what_would_interfere) {
    Board board({"--delay", "30"}); // each reply 30 ms late: the job lasts a few seconds
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    window.Open_given_files({Write_short_piece("controls.mid")});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    auto *pause = window.findChild<QPushButton *>("Pause_button");
    auto *stop = window.findChild<QPushButton *>("Stop_button");
    auto *console = window.findChild<QLineEdit *>("Console_text");
    auto *port = window.findChild<QLineEdit *>("AdressePort");
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    ASSERT_TRUE(punch->isEnabled());

    User user([] {}); // answers No to the fold question
    QTest::mouseClick(punch, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Form().Job().Trous_envoyes >= 2; }, 10000));
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(punch->isEnabled());
    EXPECT_FALSE(console->isEnabled());
    EXPECT_FALSE(port->isEnabled());
    EXPECT_FALSE(window.findChild<QAction *>("Transpose")->isEnabled())
        << "menus are greyed from the table too";
    EXPECT_FALSE(window.findChild<QAction *>("Copy_book")->isEnabled());
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(
        QString::fromUtf8("Punching \u00b7 Grbl: ")))
        << window.statusBar()->currentMessage().toStdString(); // the machine's own state beside it
    // A jog key and a second Punch by its shortcut are refused, not sent between the lines.
    window.Form().Focus_roll_picture();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    window.Form().Punch_button_Click();
    EXPECT_TRUE(Messages(window).contains("The machine keys: not while the roll is being punched"));
    EXPECT_TRUE(Messages(window).contains("Punch: not while the roll is being punched"));

    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    EXPECT_TRUE(Messages(window).contains("End of punch"));
    window.Refresh();
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(punch->isEnabled()); // a finished roll is offered again
    EXPECT_TRUE(console->isEnabled());
    EXPECT_TRUE(window.findChild<QAction *>("Transpose")->isEnabled());
    EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8("Idle \u00b7 Grbl: Idle"));
    EXPECT_TRUE(window.findChild<QLabel *>("Head_position")->text().startsWith("X "));
    for (const QString &line : board.Lines())
        EXPECT_FALSE(line.startsWith("$J=")) << line.toStdString();
    window.close();
}

TEST(Punching_in_the_window, a_piece_named_at_start_is_drawn_while_the_board_is_still_being_asked) {
    Board board({"--boot", "1500"}); // the banner comes 1.5 s after the port opened
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    window.Open_given_files({Write_short_piece("at_start.mid")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages(window).contains("Ready to punch"); }, 1000))
        << Messages(window).toStdString();
    EXPECT_FALSE(window.Form().Machine_started()); // the detection goes on beside it
    EXPECT_TRUE(window.findChild<QPushButton *>("Punch_button")->isEnabled());
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    EXPECT_TRUE(window.Form().Link_status().Connecte);
    window.close();
}

namespace {

// The roll view of the window and where its head's mark must be for the position Grbl last
// reported: Y mm along the roll stand zoom × Y units from the band's start, which the scroll
// puts at the strips' left edge; X mm across stand up from the bottom edge; the roll's
// height fills the picture.
struct Head_watch {
    Main_window &Window;
    Roll_view_widget &Roll;

    const Grbl_status &Machine() const { return Window.Form().Link_status().Reponses.Machine; }
    QPointF Expected() const {
        const Roll_view &view = Window.Form().View();
        const double scale = Roll.Roll_picture()->height() / double(Picture_height);
        const double x = view.Strip_left[1] + view.Facteur_zoom * Machine().Work_position(1);
        const double y =
            Picture_height - Window.Form().Scale().Echelle_largeur * Machine().Work_position(0);
        return {x * scale, y * scale};
    }
    // The window shown as it is now: its mark, checked against the reported position.
    std::optional<QPointF> Shown() {
        Window.Refresh();
        const std::optional<QPointF> mark = Roll.Head_mark();
        if (mark) {
            EXPECT_NEAR(mark->x(), Expected().x(), 1e-6);
            EXPECT_NEAR(mark->y(), Expected().y(), 1e-6);
        }
        return mark;
    }
    // Waits until Grbl reports the head idle with `done` true of its position.
    bool Idle_when(const std::function<bool(double X, double Y)> &done) {
        return QTest::qWaitFor(
            [&] {
                return Machine().State == "Idle" && Machine().Position_known &&
                       done(Machine().Work_position(0), Machine().Work_position(1));
            },
            10000);
    }
};

} // namespace

// The head's mark on the roll follows Grbl's reports: at rest, through the jog keys, along
// a job, and it goes away in simulation and when the board is gone.
TEST(Punching_in_the_window, the_heads_mark_follows_the_reported_position) {
    Board board({"--motion", "60"}); // moves take their time: a job's reports come along it
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    window.Open_given_files({Write_short_piece("head.mid")});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    ASSERT_TRUE(punch->isEnabled()) << Messages(window).toStdString();
    auto *roll = dynamic_cast<Roll_view_widget *>(window.findChild<QWidget *>("Roll_view"));
    ASSERT_TRUE(roll);
    Head_watch head{window, *roll};

    // At rest at the machine's origin: the roll's start, on its border.
    ASSERT_TRUE(head.Idle_when([](double, double) { return true; }));
    const std::optional<QPointF> rest = head.Shown();
    ASSERT_TRUE(rest) << head.Machine().Work_position(0) << " " << head.Machine().Work_position(1);

    // The jog keys: 50 mm along the roll, then 50 mm across it.
    window.Form().Focus_roll_picture();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(head.Idle_when([&](double, double Y) { return Y >= 50 - 1e-3; }));
    const std::optional<QPointF> along = head.Shown();
    ASSERT_TRUE(along);
    EXPECT_GT(along->x(), rest->x());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(head.Idle_when([&](double X, double) { return X >= 50 - 1e-3; }));
    const std::optional<QPointF> across = head.Shown();
    ASSERT_TRUE(across);
    EXPECT_LT(across->y(), along->y()); // further across the roll is higher up

    // A job: the mark goes along with the head from report to report.
    std::set<std::pair<int, int>> places;
    User user([&] {
        if (const std::optional<QPointF> mark = head.Shown())
            places.insert({int(mark->x()), int(mark->y())});
    });
    QTest::mouseClick(punch, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    user.Ticks.stop();
    EXPECT_TRUE(Messages(window).contains("End of punch")) << Messages(window).toStdString();
    EXPECT_GE(places.size(), 4u) << places.size();
    EXPECT_TRUE(head.Shown()); // at rest where the job left it

    // Simulation sends nothing: no head to show; then the board gone.
    ASSERT_TRUE(test::Click_menu_entry(window, window.findChild<QAction *>("mode_simu")));
    ASSERT_TRUE(window.Form().Link_status().Simulation_active);
    EXPECT_FALSE(head.Shown());
    ASSERT_TRUE(test::Click_menu_entry(window, window.findChild<QAction *>("mode_simu")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return head.Shown().has_value(); }, 5000));
    board.Process.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Form().Link_status().Connecte; }, 10000));
    EXPECT_FALSE(head.Shown());
    window.close();
}

// The folding file written from its dialog is sent from there to the machine, as Punch
// sends a roll: every line as written, its own homing and origin, and no resume file.
TEST(Punching_in_the_window, the_folding_file_is_sent_from_its_dialog) {
    Board board;
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    auto *menu = window.findChild<QAction *>("fich_GC_pliage");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(test::Click_menu_entry(window, menu));
    auto *dialog = window.findChild<QDialog *>("Form4");
    ASSERT_NE(dialog, nullptr);
    auto *folds = dialog->findChild<QLineEdit *>("Nb_plis_G");
    auto *send = dialog->findChild<QPushButton *>("Envoie_pliage");
    ASSERT_TRUE(folds && send);
    EXPECT_FALSE(send->isEnabled()) << "nothing written yet";
    folds->selectAll();
    QTest::keyClicks(folds, "2");
    QTest::keyClick(folds, Qt::Key_Return);
    QTest::mouseClick(dialog->findChild<QPushButton *>("Genere"), Qt::LeftButton);
    ASSERT_TRUE(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    const QString file = Home->path() + "/Documents/Tamvik/Temp/Pliage2x160.gcode";
    QStringList written;
    QFile gcode(file);
    ASSERT_TRUE(gcode.open(QIODevice::ReadOnly));
    for (const QByteArray &line : gcode.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            written << QString::fromUtf8(line.trimmed());
    // The file as it is written, its own origin line included (the comment's accents are
    // bytes Grbl would act on: the job takes them out).
    const QStringList lines = board.Lines();
    ASSERT_EQ(lines.size(), written.size());
    for (int i = 0; i < lines.size(); ++i) // the commands as written, before their comments
        EXPECT_EQ(lines[i].section(';', 0, 0), written[i].section(';', 0, 0)) << i;
    EXPECT_TRUE(lines[1].startsWith("$HX") && lines[2].startsWith("G92 X5 Y0 Z-1"));
    EXPECT_TRUE(Messages(window).contains("End of punch")) << Messages(window).toStdString();
    EXPECT_TRUE(QDir(Home->path() + "/Documents/Tamvik/Temp").entryList({"*.rep"}).isEmpty());
    window.close();
}

// The machine panel driven with real clicks on a board that moves: a step jog sends its jog
// and nothing more; a held jog goes until the button is released, then Grbl's jog cancel at
// once and nothing after; Unlock sends $X; Frame traces the roll's rectangle with the beam
// off; a feed override during a job reaches Grbl as one real-time byte between lines.
TEST(Punching_in_the_window, the_machine_panel_jogs_unlocks_frames_and_overrides) {
    Board board({"--motion", "30"}); // thirty times faster than the machine
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    const QString piece = Write_short_piece("panel.mid");
    window.Open_given_files({piece});
    ASSERT_TRUE(test::Wait_for_the_board_steps(window));
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    auto *panel = window.findChild<QGroupBox *>("Machine_panel");
    ASSERT_NE(panel, nullptr);
    auto *step = panel->findChild<QComboBox *>("Jog_step");
    auto *x_plus = panel->findChild<QPushButton *>("Jog_X_plus");
    auto *y_plus = panel->findChild<QPushButton *>("Jog_Y_plus");
    ASSERT_TRUE(step && x_plus && y_plus);
    window.Refresh();
    ASSERT_TRUE(x_plus->isEnabled());
    const int feed = static_cast<int>(panel->findChild<QDoubleSpinBox *>("Jog_feed")->value());

    ASSERT_TRUE(test::Choose_in_list(*step, "10 mm"));
    QTest::mouseClick(x_plus, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    EXPECT_EQ(board.Lines().back(), QString("$J=G91X10F%1").arg(feed));
    EXPECT_FALSE(board.Entries().join('\n').contains("jog cancel")) << "a step jog ends by itself";

    ASSERT_TRUE(test::Choose_in_list(*step, "held"));
    QTest::mousePress(y_plus, Qt::LeftButton);
    QTest::qWait(300);
    QTest::mouseRelease(y_plus, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    // The board logs the byte once it read it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return board.Entries().contains("* 0x85 jog cancel"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Form().Link_status().Reponses.Machine.State == "Idle"; }, 5000));
    const QStringList entries = board.Entries();
    const qsizetype jog = entries.indexOf(QString("> $J=G91Y1000F%1").arg(feed));
    ASSERT_GE(jog, 0) << entries.join('|').toStdString();
    const qsizetype cancel = entries.indexOf("* 0x85 jog cancel", jog);
    ASSERT_GT(cancel, jog) << entries.join("|").toStdString();
    for (qsizetype i = cancel + 1; i < entries.size(); ++i)
        EXPECT_FALSE(entries[i].startsWith("> "))
            << "sent after the cancel: " << entries[i].toStdString();
    EXPECT_LT(window.Form().Link_status().Reponses.Machine.Mpos[1], 500)
        << "stopped long before its 1000 mm";

    QTest::mouseClick(panel->findChild<QPushButton *>("Unlock_button"), Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window));
    EXPECT_EQ(board.Lines().back(), "$X");

    const qsizetype before_frame = board.Lines().size();
    auto *frame = panel->findChild<QPushButton *>("Frame_button");
    window.Refresh();
    ASSERT_TRUE(frame->isEnabled());
    QTest::mouseClick(frame, Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window, 60000));
    const QStringList framed = board.Lines().mid(before_frame);
    EXPECT_TRUE(framed.contains("G0 M5 S0") || framed.last().endsWith("M5 S0"))
        << framed.join('|').toStdString();
    EXPECT_EQ(std::count_if(framed.begin(), framed.end(),
                            [](const QString &l) { return l.startsWith("G0 X"); }),
              6)
        << "the first corner, four sides and the way back: " << framed.join('|').toStdString();
    for (const QString &line : framed)
        EXPECT_FALSE(line.startsWith("M3") || line.startsWith("G1"))
            << "the beam stays off: " << line.toStdString();

    bool overridden = false;
    User user([&] {
        auto *faster = panel->findChild<QPushButton *>("Feed_plus_10");
        if (!overridden && window.Form().Job().Trous_envoyes >= 2 && faster->isEnabled()) {
            QTest::mouseClick(faster, Qt::LeftButton);
            overridden = true;
            QTest::mouseClick(window.findChild<QPushButton *>("Stop_button"),
                              Qt::LeftButton); // enough seen
        }
    });
    QTest::mouseClick(window.findChild<QPushButton *>("Punch_button"), Qt::LeftButton);
    ASSERT_TRUE(test::Wait_for_the_procedures(window, 120000));
    user.Ticks.stop();
    EXPECT_TRUE(overridden);
    EXPECT_TRUE(board.Entries().contains("* 0x91 override"));
    window.close();
}

int main(int argc, char **argv) {
    return tamvik::testing::Run_in_offscreen_home(argc, argv, Home);
}

// The window closed at points spread over a job on a machine that moves (fake-grbl twenty
// times faster than real time), its last moves included: the user is asked first; "No" keeps
// the job going, "Yes" stops the machine as Stop does (hold, reset, then only M5) and the
// window closes once the resume file is written.
TEST(Punching_in_the_window, closing_during_a_job_asks_then_stops_the_machine_before_quitting) {
    for (const int holes_sent : {1, 4, -1}) { // -1: every line sent, the last moves still running
        SCOPED_TRACE(holes_sent);
        Board board({"--motion", "20"});
        Fake_terminator terminator;
        Main_window window(&terminator);
        window.Start();
        const QString piece = Write_short_piece("closed.mid");
        QFile::remove(piece + ".rep");
        window.Open_given_files({piece});
        ASSERT_TRUE(test::Wait_for_the_board_steps(window));
        auto *punch = window.findChild<QPushButton *>("Punch_button");
        ASSERT_TRUE(punch && punch->isEnabled());

        int closes = 0;
        int lines_at_yes = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *question = window.findChild<QMessageBox *>("Quit_question");
            if (question && question->isVisible()) {
                const bool yes = closes == 2; // the first time the user thinks better of it
                if (yes)
                    lines_at_yes = static_cast<int>(board.Lines().size());
                QTest::mouseClick(question->button(yes ? QMessageBox::Yes : QMessageBox::No),
                                  Qt::LeftButton);
                return;
            }
            const Job_state &job = window.Form().Job();
            const bool reached =
                holes_sent > 0
                    ? job.Trous_envoyes >= holes_sent + closes
                    : job.Job_actif && job.Ligne_suivante + 1 >= static_cast<int>(job.Lines.size());
            if (closes < 2 && reached) {
                ++closes;
                window.close(); // as the window manager's close button does
            }
        });
        user.start(5);
        QTest::mouseClick(punch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 30000))
            << Messages(window).toStdString();
        user.stop();

        EXPECT_EQ(closes, 2);
        ASSERT_GE(lines_at_yes, 0);
        const QStringList lines = board.Lines();
        EXPECT_EQ(lines.mid(lines_at_yes), QStringList{"M5"})
            << "nothing after the answer but the tool off";
        QFile log(board.Log);
        log.open(QIODevice::ReadOnly);
        const QByteArray entries = log.readAll();
        const qsizetype hold = entries.lastIndexOf("* 0x21 feed hold"),
                        reset = entries.lastIndexOf("* 0x18 reset");
        EXPECT_GE(hold, 0);
        EXPECT_GT(reset, hold) << "held before the reset";
        EXPECT_GT(entries.lastIndexOf("> M5"), reset);
        EXPECT_FALSE(entries.contains("ALARM")) << "a reset in motion loses the position";
        EXPECT_TRUE(QFile::exists(piece + ".rep"));
        EXPECT_FALSE(window.Form().Quit_needs_stop());
    }
}
