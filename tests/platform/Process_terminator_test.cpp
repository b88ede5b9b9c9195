#include "platform/qt/Qt_process_terminator.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tamvik;

// A copy of this executable and an unrelated program run by the same user: only the
// copy is ended.
TEST(Qt_process_terminator, ends_other_copies_of_this_executable_and_nothing_else) {
    const pid_t copy = fork();
    if (copy == 0) {
        pause();
        _exit(0);
    }
    const pid_t other = fork();
    if (other == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        _exit(127);
    }
    usleep(200 * 1000); // let the second child reach exec
    Qt_process_terminator().Terminate_other_copies();

    int status = 0;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "an unrelated process was ended";
    kill(other, SIGKILL);
    waitpid(other, &status, 0);
}
