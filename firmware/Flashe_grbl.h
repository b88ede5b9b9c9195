// Writing the Grbl firmware onto the machine's Arduino through avrdude: the script, the
// confirmation, the link closed for the upload and opened again to detect the new Grbl.
#pragma once

#include "common/Task.h"
#include "common/Translation.h"
#include "common/Waits.h"
#include "firmware/Execute_commande.h"
#include "firmware/Image_firmware.h"
#include "machine/Serial_link.h"
#include "platform/Child_process.h"
#include "platform/Dialogs.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"

#include <optional>
#include <string>

namespace tamvik {

struct Upload_platform {
    Child_process &Processes;
    Wait_loop &Loop;
    Message_sink &Messages;
    Dialogs &Boxes;
    Mouse_pointer &Pointer;
};

// The system's own texts of the upload, translated where they are said.
// The question's box ends it with a line end.
inline constexpr const char *Question_upload = Tr_noop("Really want to re-flash firmware ?");
inline constexpr const char *Message_wrong_port = Tr_noop("Bad port number");
inline constexpr const char *Message_waiting_upload = Tr_noop("Waiting for uploading is finished");
inline constexpr const char *Message_upload_finished = Tr_noop("Upload finished");
inline constexpr const char *Message_after_upload =
    Tr_noop("Select a midi file or enter a command");

// A hung avrdude is killed after this long; a whole 32 KB image takes well under a minute.
inline constexpr int Avrdude_timeout_ms = 3 * 60 * 1000;

enum class Upload_result {
    Refused,
    Wrong_port,
    Without_avrdude,
    Not_started,
    Timeout,
    Failed,
    Done
};

struct Issue_upload {
    Upload_result Result = Upload_result::Refused;
    std::optional<Detection_result> Detection; // the Grbl detection after the upload
};

// The script's name in the program's working folder (Tamvik/Temp of the documents).
inline constexpr const char *Script_name = "avrdude.sh";

// "Upload failed (avrdude exit N)", or that it crashed.
std::string Message_failure(const Exit_status &ending);

// The whole upload at `baud` onto the board behind the link's port: writes the script
// at `script` first, asks, checks the port, closes the link, runs avrdude with its output
// in the messages, reports the outcome, then opens the port again and detects Grbl.
// `in_progress` is set while the link is down, so the window can grey what would interfere.
// Its waits return to the event loop. The window's upload entries (spawned on its loop)
// and tamvik-cli upload.
Task<Issue_upload> Flashe_grbl(Serial_link &link, Upload_platform platform, Image_firmware image,
                               std::string baud, std::string script, bool &in_progress);

} // namespace tamvik
