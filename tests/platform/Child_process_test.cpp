// The QProcess child: an argument with blanks and quotes reaches the program as one,
// output is raised piece by piece as it comes, the end with its exit code, a missing
// program is told apart, and a hung one is killed without the kill waiting for it.
#include "platform/qt/Qt_child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

QCoreApplication &App() {
    static int argc = 1;
    static char name[] = "child_process_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs Qt's event loop, as the program's one loop, until a handler leaves it or 10 s have
// passed; false on the time-out.
bool Run_loop() {
    bool timed_out = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timed_out = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    QCoreApplication::exec();
    return !timed_out;
}

} // namespace

TEST(Qt_child_process, output_is_raised_piece_by_piece_and_the_end_with_its_exit_code) {
    App();
    // The child prints a piece, then waits until the test has seen it (a flag file named
    // after the number of pieces read), so each piece arrives on its own.
    QTemporaryDir flags;
    const std::string script = "printf 'one\\n'; until [ -e 1 ]; do sleep 0.01; done;"
                               "printf 'two'; until [ -e 2 ]; do sleep 0.01; done;"
                               "printf ' three\\n'; until [ -e 3 ]; do sleep 0.01; done; exit 4";
    Qt_child_process child;
    std::vector<std::string> pieces;
    int ends = 0;
    child.On_output = [&] {
        const std::string piece = child.Read_output();
        if (piece.empty())
            return;
        pieces.push_back(piece);
        QFile flag(QDir(flags.path()).filePath(QString::number(pieces.size())));
        EXPECT_TRUE(flag.open(QIODevice::WriteOnly));
    };
    child.On_finished = [&] {
        ++ends;
        EXPECT_FALSE(child.Running());
        EXPECT_EQ(child.Read_output(), "");
        QCoreApplication::exit(0);
    };
    ASSERT_EQ(child.Start("sh", {"-c", script}, flags.path().toStdString()), Start_result::Started);
    EXPECT_TRUE(pieces.empty()); // nothing is raised from inside Start
    ASSERT_TRUE(Run_loop());
    EXPECT_EQ(pieces, (std::vector<std::string>{"one\n", "two", " three\n"}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(child.Status().Crashed);
    EXPECT_EQ(child.Status().Code, 4);
}

TEST(Qt_child_process, runs_a_program_with_its_argument_list_in_its_folder) {
    App();
    Qt_child_process child;
    std::string output;
    child.On_output = [&] { output += child.Read_output(); };
    child.On_finished = [&] { QCoreApplication::exit(0); };
    ASSERT_EQ(child.Start("sh",
                          {"-c", "pwd; printf '[%s]' \"$@\"; exit 3", "sh", "a b'c\"$HOME", "-d"},
                          "/usr"),
              Start_result::Started);
    ASSERT_TRUE(Run_loop());
    EXPECT_EQ(output + child.Read_output(), "/usr\n[a b'c\"$HOME][-d]");
    EXPECT_FALSE(child.Status().Crashed);
    EXPECT_EQ(child.Status().Code, 3);

    Qt_child_process missing;
    EXPECT_EQ(missing.Start("tamvik-no-such-program", {}, "/"), Start_result::Not_found);
    EXPECT_EQ(missing.Start("/nonexistent/avrdude", {}, "/"), Start_result::Not_found);
    EXPECT_FALSE(missing.Running());
}

TEST(Qt_child_process, a_kill_returns_at_once_and_the_end_comes_from_the_loop) {
    App();
    Qt_child_process hung;
    int ends = 0;
    hung.On_finished = [&] {
        ++ends;
        QCoreApplication::exit(0);
    };
    ASSERT_EQ(hung.Start("sleep", {"60"}, "/"), Start_result::Started);
    hung.Kill();
    EXPECT_TRUE(hung.Running()); // the kill did not wait for the end
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(Run_loop());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(hung.Running());
    EXPECT_TRUE(hung.Status().Crashed);
}
