// A firmware upload over the fake link, clock and child process, with its script in a
// temporary folder; the board prints a banner once its port is opened again.
#pragma once

#include "../machine/Link_rig.h"
#include "firmware/Flashe_grbl.h"
#include "platform/fake/Fake_child_process.h"
#include "tests/support/Run_task.h"
#include "tests/support/Temporary_folder.h"

#include <memory>
#include <optional>

namespace tamvik {

inline const std::string Banner = "\r\nGrbl 1.1h ['$' for help]\r\n";

struct Upload_rig : Link_rig {
    Fake_child_process Avrdude{Clock};
    test::Temporary_folder Folder;
    Image_firmware Image{"/opt/tamvik/Tamvik_uploader/Binaire/Tamvik_grblUpload.hex",
                         "/opt/tamvik/Tamvik_uploader"};
    bool In_progress = false;
    std::string Script = (Folder.Path() / Script_name).string();
    std::string Board_banner;
    size_t Opens_seen = 1;

    // The board behind port 3, which answers with `banner` 500 ms after each reopening;
    // it looks at its line every millisecond of the fake clock.
    explicit Upload_rig(std::string banner = Banner) : Board_banner(std::move(banner)) {
        Record.AdressePort = "3";
        Watch_board();
    }
    void Watch_board() {
        Clock.Start_timer(1, [this] {
            if (Port.Is_open() && Port.Open_attempts.size() > Opens_seen) {
                Opens_seen = Port.Open_attempts.size();
                Port.Send(Board_banner, 500);
            }
            Watch_board();
        });
    }
    // The whole upload, run on the fake clock to its end.
    Issue_upload Flashe(const char *vitesse = "115200") {
        return Run_task(Clock, Loop,
                        Flashe_grbl(Link, {Avrdude, Loop, Messages, Dialogs, Pointer}, Image,
                                    vitesse, Script, In_progress))
            .value();
    }
};

} // namespace tamvik
