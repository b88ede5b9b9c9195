// The console after a job was cut short (a Stop that reset the machine, an alarm), against
// fake-grbl's board on the fake clock: each command shows its own replies under it, none of
// the job's and none of the command before.
#include "Grbl_job_rig.h"
#include "machine/Console.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

// What the console showed for `command`, from its echo on.
std::string Typed(Grbl_job_rig &rig, Console &console, const std::string &command) {
    const size_t from = rig.Messages.Text.size();
    rig.State.Console_text = command;
    rig.Run(console.Console_input());
    return rig.Messages.Text.substr(from);
}

} // namespace

TEST(Console_after_a_fault, each_reply_is_shown_under_its_own_command) {
    for (const Fault fault : {Fault::Stop, Fault::Alarm}) {
        SCOPED_TRACE(Name(fault));
        Grbl_job_rig rig(Board_options{true, true, fault, 12});
        rig.Piece();
        rig.Run(rig.Punch.Punch_button_Click());
        ASSERT_TRUE(rig.Settle());
        Console console(rig.Link, rig.Record, rig.Clock, rig.Loop, rig.Messages);

        const std::string status = Typed(rig, console, "?");
        EXPECT_TRUE(status.starts_with("?\r\n<")) << status;
        EXPECT_TRUE(status.ends_with(">\r\nok\r\n")) << status;
        EXPECT_EQ(status.find("Grbl 1.1"), std::string::npos) << "no banner of the reset";

        const std::string modes = Typed(rig, console, "$G");
        EXPECT_TRUE(modes.starts_with("$G\r\n[GC:")) << modes;
        EXPECT_TRUE(modes.ends_with("]\r\nok\r\n")) << modes;
        EXPECT_EQ(modes.find('<'), std::string::npos) << "no status report under $G";

        const std::string unlock = Typed(rig, console, "$X");
        EXPECT_TRUE(unlock.ends_with("ok\r\n")) << unlock;
        EXPECT_EQ(unlock.find("$0="), std::string::npos) << "nothing of the job's $$";
        EXPECT_EQ(unlock.find("[GC:"), std::string::npos) << "nothing of the $G before";
    }
}
