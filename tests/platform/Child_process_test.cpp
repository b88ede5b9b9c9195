// The QProcess child: an argument with blanks and quotes reaches the program as one,
// output is read as it comes, a missing program is told apart, a hung one is killed.
#include "platform/qt/Qt_child_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// Pumps events until the child has ended or 10 s have passed; returns its output.
std::string Output_until_end(Qt_child_process &child) {
    std::string output;
    QElapsedTimer waited;
    waited.start();
    while (child.Running() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        output += child.Read_output();
    }
    return output + child.Read_output();
}

} // namespace

TEST(Qt_child_process, runs_a_program_with_its_argument_list_in_its_folder) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    Qt_child_process child;
    ASSERT_EQ(child.Start("sh", {"-c", "pwd; printf '[%s]' \"$@\"; exit 3", "sh", "a b'c\"$HOME", "-d"},
                          "/usr"),
              Start_result::Started);
    EXPECT_EQ(Output_until_end(child), "/usr\n[a b'c\"$HOME][-d]");
    EXPECT_FALSE(child.Status().Crashed);
    EXPECT_EQ(child.Status().Code, 3);

    Qt_child_process missing;
    EXPECT_EQ(missing.Start("tamvik-no-such-program", {}, "/"), Start_result::Not_found);
    EXPECT_EQ(missing.Start("/nonexistent/avrdude", {}, "/"), Start_result::Not_found);
    EXPECT_FALSE(missing.Running());

    Qt_child_process hung;
    ASSERT_EQ(hung.Start("sleep", {"60"}, "/"), Start_result::Started);
    EXPECT_TRUE(hung.Running());
    hung.Kill();
    EXPECT_FALSE(hung.Running());
    EXPECT_TRUE(hung.Status().Crashed);
}
