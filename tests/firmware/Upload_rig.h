// A firmware upload over the fake link, clock and child process, with its script in a
// temporary folder; the board prints a banner once its port is opened again.
#pragma once

#include "firmware/Flashe_grbl.h"
#include "platform/fake/Fake_child_process.h"
#include "../machine/Link_rig.h"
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
    bool En_cours = false;
    std::string Script = (Folder.Path() / Nom_script).string();

    // The board behind port 3, which answers with `banner` 500 ms after each reopening.
    explicit Upload_rig(std::string banner = Banner) {
        Record.AdressePort = "3";
        On_pass = [this, banner, opens = size_t(1)]() mutable {
            if (Port.Is_open() && Port.Open_attempts.size() > opens) {
                opens = Port.Open_attempts.size();
                Port.Send(banner, 500);
            }
        };
    }
    // The upload runs on the loop; the board looks at its port after every timer fired.
    Issue_upload Flashe(const char *vitesse = "115200") {
        auto upload = std::make_shared<std::optional<Issue_upload>>();
        Loop.Spawn([](Task<Issue_upload> task, std::shared_ptr<std::optional<Issue_upload>> out) -> Task<void> {
            *out = co_await task;
        }(Flashe_grbl(Link, {Avrdude, Clock, Pump, Messages, Dialogs, Pointer}, Image, vitesse, Script, En_cours),
                   upload));
        Clock.Run_until([&] {
            On_pass();
            return upload->has_value();
        }, 3'600'000);
        return upload->value_or(Issue_upload{});
    }
};

} // namespace tamvik
