// The upload's steps over the fake link and child process: the question, the port check,
// the message order of a good upload, and each way avrdude can fail.
#include "Upload_rig.h"
#include "firmware/Upload_boards.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace tamvik;

namespace {

// Plays whole uploads through Upload_rig, where the fake link, the dialogs and a scripted avrdude
// share one fake clock, and checks the result, the messages and the state left behind. The steps
// run in a fixed order: script, question, port check, release of the port, avrdude, reopening,
// banner. A test that wants the upload to go on must set its yes beforehand, because a question
// without a prepared answer counts as a no. Read returns the script's bytes, or an empty text when
// the file cannot be opened.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Flashe_grbl, the_script_of_each_board_is_written_before_the_question) {
    // Only the path is quoted, not the whole -U word: sh joins the quoted and unquoted pieces into
    // one argument.
    const std::string image =
        "-D -Uflash:w:'/opt/tamvik/Tamvik_uploader/Binaire/Tamvik_grblUpload.hex':i\n";
    const struct {
        const char *Board;
        std::string Line;
    } cases[] = {
        {"uno", "avrdude -v -pm328p -carduino -P'/dev/ttyACM3' -b115200 " + image},
        {"nano", "avrdude -v -pm328p -carduino -P'/dev/ttyACM3' -b115200 " + image},
        {"nano-old", "avrdude -v -pm328p -carduino -P'/dev/ttyACM3' -b57600 " + image},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Board);
        Upload_rig rig;
        rig.Connect();
        // Kept from before the call, since a refusal must leave the colour as it was, whichever
        // that is.
        const Indicator_colour shown = rig.State.Link_indicator;
        EXPECT_EQ(rig.Flashe(Board_named(c.Board)->Baud).Result, Upload_result::Refused);
        EXPECT_EQ(Read(rig.Script), "#!/bin/sh\n"
                                    "cd '/opt/tamvik/Tamvik_uploader' || exit 1\n" +
                                        c.Line +
                                        "printf 'Press Enter to close. '; read -r answer\n");
        // No: the link is as it was and nothing else happened.
        EXPECT_EQ(rig.Dialogs.Boxes,
                  std::vector<std::string>{std::string(Question_upload) + "\r\n"});
        EXPECT_TRUE(rig.Port.Is_open());
        EXPECT_TRUE(rig.State.Connecte);
        EXPECT_EQ(rig.State.Link_indicator, shown);
        EXPECT_EQ(rig.Avrdude.Starts, 0);
        EXPECT_EQ(rig.Messages.Text, "");
    }
}

TEST(Flashe_grbl, a_closed_port_is_a_bad_port_number) {
    Upload_rig rig;
    rig.Dialogs.Yes_no_answers = {true};
    // The rig was never connected, so the yes leads straight to the port check, which stops the
    // upload before avrdude is started.
    EXPECT_EQ(rig.Flashe().Result, Upload_result::Wrong_port);
    EXPECT_EQ(rig.Dialogs.Boxes, (std::vector<std::string>{std::string(Question_upload) + "\r\n",
                                                           "Bad port number\r\n"}));
    EXPECT_EQ(rig.Avrdude.Starts, 0);
    EXPECT_EQ(rig.Messages.Text, "");
    // The script is on disk although the upload stopped, because it is written before the question
    // and the port check.
    EXPECT_FALSE(Read(rig.Script).empty());
}

TEST(Flashe_grbl, a_good_upload_shows_avrdude_as_it_comes_then_the_new_banner) {
    Upload_rig rig;
    rig.Connect();
    rig.Dialogs.Yes_no_answers = {true};
    // The first read ends in a CR and the next begins with the LF that belongs to it: together
    // they make one line end. Empty lines, such as the one after the version, are left out of the
    // messages.
    rig.Avrdude.Output = {
        {10, "avrdude: Version 7.1\n\navrdude: writing 515 bytes flash ...\r"},
        {900, "\navrdude: 515 bytes of flash verified\navrdude done.  Thank you.\n"}};
    rig.Avrdude.Runs_ms = 1000;
    // While avrdude runs the link is down, the pointer busy and the window told to grey;
    // the window's own 10 ms timer goes on firing all along.
    int ticks_while_running = 0;
    // The function starts a new timer at each call and reaches itself by reference, so it has to
    // stay alive for as long as the clock is turned.
    std::function<void()> window_tick = [&] {
        if (rig.Avrdude.Running()) {
            ++ticks_while_running;
            EXPECT_TRUE(rig.In_progress && rig.Pointer.Busy && !rig.Port.Is_open());
            EXPECT_EQ(rig.State.Link_indicator, Bright_red);
        }
        rig.Clock.Start_timer(10, window_tick);
    };
    rig.Clock.Start_timer(10, window_tick);
    // Read before the upload starts, so that the 200 ms checked below cover everything between the
    // call and avrdude's start.
    const int32_t asked_ms = rig.Clock.Now;

    const Issue_upload upload = rig.Flashe();
    EXPECT_EQ(upload.Result, Upload_result::Done);
    EXPECT_EQ(upload.Detection, Detection_result::Banner);
    EXPECT_EQ(rig.Messages.Text, "Waiting for uploading is finished\r\n"
                                 "avrdude: Version 7.1\r\n"
                                 "avrdude: writing 515 bytes flash ...\r\n"
                                 "avrdude: 515 bytes of flash verified\r\n"
                                 "avrdude done.  Thank you.\r\n"
                                 "Upload finished\r\n" +
                                     std::string("Grbl 1.1h ['$' for help]\r\n") +
                                     "Select a midi file or enter a command\r\n");
    EXPECT_EQ(rig.Avrdude.Program, "avrdude");
    // The port and the path stand here without quotes, while the script has to quote them for sh.
    EXPECT_EQ(rig.Avrdude.Arguments,
              (std::vector<std::string>{"-v", "-pm328p", "-carduino", "-P/dev/ttyACM3", "-b115200",
                                        "-D", "-Uflash:w:" + rig.Image.Hex + ":i"}));
    EXPECT_EQ(rig.Avrdude.Folder, rig.Image.Uploader_folder);
    EXPECT_GE(rig.Avrdude.Started_at - asked_ms, 200); // the port is let go before avrdude takes it
    // A run of 1000 ms has room for about 100 ticks of 10 ms. An upload that blocked the loop
    // would leave next to none, so 50 is a wide margin.
    EXPECT_GT(ticks_while_running, 50);                // the window's loop ran all along
    EXPECT_FALSE(rig.In_progress);
    EXPECT_FALSE(rig.Pointer.Busy);
    EXPECT_TRUE(rig.State.Connecte);
    EXPECT_EQ(rig.State.Link_indicator, Bright_green);
}

TEST(Flashe_grbl, a_failed_missing_or_hung_avrdude_is_reported_and_the_port_opened_again) {
    const std::string old_banner = "\r\nGrbl 1.1f ['$' for help]\r\n";
    const struct {
        const char *Name;
        // Sets the fake child's behaviour for the case; it is applied before the upload starts.
        std::function<void(Fake_child_process &)> Avrdude;
        Upload_result Result;
        // The text expected between the waiting line and the banner, with avrdude's own lines in
        // front of the verdict.
        std::string Report;
    } cases[] = {
        {"exit 1",
         [](Fake_child_process &a) {
             a.Output = {{5, "avrdude: Version 7.1\n\nline 2\nline 3\n"
                             "avrdude stk500_getsync() warning: attempt 10 of 10: not in sync\n"
                             "\navrdude done.  Thank you.\n\n"}};
             a.Ends_with = {false, 1};
         },
         Upload_result::Failed,
         "avrdude: Version 7.1\r\nline 2\r\nline 3\r\n"
         "avrdude stk500_getsync() warning: attempt 10 of 10: not in sync\r\n"
         "avrdude done.  Thank you.\r\n"
         "Upload failed (avrdude exit 1)\r\n"
         "  line 3\r\n"
         "  avrdude stk500_getsync() warning: attempt 10 of 10: not in sync\r\n"
         "  avrdude done.  Thank you.\r\n"},
        {"crash",
         [](Fake_child_process &a) {
             // The exit code is 0 here, so the crash flag alone has to make the upload fail.
             a.Ends_with = {true, 0};
         },
         Upload_result::Failed, "Upload failed (avrdude crashed)\r\n"},
        {"not installed", [](Fake_child_process &a) { a.Installed = false; },
         Upload_result::Without_avrdude,
         "avrdude was not found: install the Debian package avrdude (sudo apt install "
         "avrdude)\r\n"},
        {"hung", [](Fake_child_process &a) { a.Runs_ms = -1; }, Upload_result::Timeout,
         "Upload failed: avrdude did not finish within 3 minutes and was stopped\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Upload_rig rig(old_banner); // the old firmware is still there
        rig.Connect();
        rig.Dialogs.Yes_no_answers = {true};
        c.Avrdude(rig.Avrdude);
        const int32_t start = rig.Clock.Now;
        const Issue_upload upload = rig.Flashe();
        EXPECT_EQ(upload.Result, c.Result);
        // However avrdude ended, the port is opened again and the board's banner found, so the
        // link can be used after a failure.
        EXPECT_EQ(upload.Detection, Detection_result::Banner);
        EXPECT_EQ(rig.Messages.Text,
                  "Waiting for uploading is finished\r\n" + c.Report +
                      "Grbl 1.1f ['$' for help]\r\nSelect a midi file or enter a command\r\n");
        EXPECT_EQ(rig.Avrdude.Killed, c.Result == Upload_result::Timeout);
        if (c.Result == Upload_result::Timeout) {
            // Beyond avrdude's own time-out, 10 s are allowed for letting the port go, ending the
            // child, opening the port again and reading the banner.
            EXPECT_LT(rig.Clock.Now - start, Avrdude_timeout_ms + 10000);
        }
        EXPECT_FALSE(rig.In_progress);
        EXPECT_TRUE(rig.State.Connecte);
    }
}

TEST(Flashe_grbl, a_port_that_does_not_open_again_is_said) {
    Upload_rig rig;
    rig.Connect();
    rig.Dialogs.Yes_no_answers = {true};
    // The port vanishes only when avrdude ends, so the port check before the upload still passes
    // and the reopening is the step that fails.
    rig.Avrdude.On_end = [&] { rig.Port.Existing.clear(); }; // the board went away
    // Without an open port no detection takes place, which is told by an empty value and not by a
    // failed detection. The upload itself still counts as finished.
    EXPECT_EQ(rig.Flashe().Detection, std::nullopt);
    EXPECT_TRUE(rig.Messages.Text.ends_with("Upload finished\r\n"
                                            "The port cannot be opened again: No such port\r\n"
                                            "Select a midi file or enter a command\r\n"));
    EXPECT_FALSE(rig.Pointer.Busy);
    EXPECT_EQ(rig.State.Link_indicator, Bright_red);
}

TEST(Flashe_grbl, a_script_that_cannot_be_written_is_said_and_the_upload_still_asks) {
    Upload_rig rig;
    rig.Connect();
    // The folder "missing" is never created, so the script cannot be written.
    rig.Script = (rig.Folder.Path() / "missing" / Script_name).string();
    // No yes was prepared, so Refused shows that the question was still reached after the failed
    // write.
    EXPECT_EQ(rig.Flashe().Result, Upload_result::Refused);
    EXPECT_TRUE(rig.Messages.Text.starts_with("Cannot write the uploader script: The file " +
                                              rig.Script + " could not be written"))
        << rig.Messages.Text;
    EXPECT_EQ(rig.Dialogs.Boxes, std::vector<std::string>{std::string(Question_upload) + "\r\n"});
}
