/*
 * Carries one firmware upload through as a coroutine, from the saved script to the detection that
 * follows. A refusal or a closed port returns early, before the link is touched. Past those checks
 * the link is closed, avrdude runs, its outcome becomes messages and a result, and the link is
 * opened again whatever that outcome was.
 */
#include "firmware/Flashe_grbl.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "firmware/Script_avrdude.h"

namespace tamvik {

namespace {

// Raised for as long as the upload holds the link down.
struct In_progress_guard {
    // Holds a reference, so the caller's flag must outlive the coroutine; it is also lowered if
    // the coroutine is destroyed while suspended.
    explicit In_progress_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~In_progress_guard() { Flag = false; }
    bool &Flag;
};

// Launch is tested first, as the other fields mean something only for a child that started. The
// time-out comes before the exit status, which is not meaningful for a killed child.
Upload_result Report_outcome(const Command_outcome &issue, Message_sink &messages) {
    switch (issue.Launch) {
    case Start_result::Not_found:
        messages.Append_line(Tr("avrdude was not found: install the Debian package avrdude "
                                "(sudo apt install avrdude)"));
        return Upload_result::Without_avrdude;
    case Start_result::Failed:
        messages.Append_line(Fill(Tr("avrdude could not be started: %1"), issue.Error_text));
        return Upload_result::Not_started;
    case Start_result::Started:
        break;
    }
    if (issue.Timeout_exceeded) {
        // Whole minutes by integer division: 180000 / 60000 gives 3, which also picks the plural
        // form.
        constexpr int minutes = Avrdude_timeout_ms / 60000;
        messages.Append_line(Fill(
            Trn("Upload failed: avrdude did not finish within %1 minute and was stopped",
                "Upload failed: avrdude did not finish within %1 minutes and was stopped", minutes),
            Coordinate_text(minutes)));
        return Upload_result::Timeout;
    }
    if (issue.Succeeded()) {
        messages.Append_line(Tr(Message_upload_finished));
        return Upload_result::Done;
    }
    messages.Append_line(Message_failure(issue.Ending));
    for (const std::string &line : issue.Last_lines)
        messages.Append_line("  " + line);
    return Upload_result::Failed;
}

} // namespace

std::string Message_failure(const Exit_status &ending) {
    if (ending.Crashed)
        return Tr("Upload failed (avrdude crashed)");
    // TRANSLATORS: %1 is avrdude's exit code
    return Fill(Tr("Upload failed (avrdude exit %1)"), Coordinate_text(ending.Code));
}

Task<Issue_upload> Flashe_grbl(Serial_link &link, Upload_platform p, Image_firmware image,
                               std::string baud, std::string script, bool &in_progress) {
    // One command feeds both the script and the run, so they use the same device, speed and paths.
    // It is filled while the link is still open.
    const Upload_command command{link.Port_device(), baud, image.Hex, image.Uploader_folder};
    // Written before the question: it stays for the user to run by hand.
    if (const std::string problem = Write_script(script, command); !problem.empty())
        p.Messages.Append_line(Fill(Tr("Cannot write the uploader script: %1"), problem));
    // A script that could not be written is only reported, and the upload goes on. The result
    // starts as Refused, so answering no returns it unchanged.
    Issue_upload upload;
    const std::string question = std::string(Tr(Question_upload)) + "\r\n";
    const bool yes = co_await Ask_yes_no(p.Loop, p.Boxes, question); // awaited apart
    if (!yes)
        co_return upload;
    // Tested after the answer, because the port may have closed while the question was waiting.
    if (!link.Port().Is_open()) {
        p.Boxes.Message_box(std::string(Tr(Message_wrong_port)) + "\r\n");
        upload.Result = Upload_result::Wrong_port;
        co_return upload;
    }
    // Lives until the coroutine ends, so the flag stays raised through the reopening and detection
    // too, not just while avrdude runs.
    In_progress_guard guard(in_progress);
    link.Disconnect_link();
    p.Messages.Append_line(Tr(Message_waiting_upload));
    p.Pointer.Show_busy();
    co_await p.Loop.Sleep(200); // the port is let go before avrdude takes it
    // Named, not a braced temporary in the co_await: GCC 12 frees those too early.
    Child_command avrdude{Avrdude_program, Arguments_avrdude(command), image.Uploader_folder};
    const Command_outcome issue =
        co_await Execute_commande(p.Processes, p.Loop, std::move(avrdude), Avrdude_timeout_ms,
                                  [&](std::string_view line) { p.Messages.Append_line(line); });
    upload.Result = Report_outcome(issue, p.Messages);

    // The port opened again and the new Grbl detected.
    upload.Detection = co_await link.Open_and_detect();
    // Result keeps avrdude's outcome here: an upload can be Done and still have no Detection.
    if (!upload.Detection) {
        p.Pointer.Show_default();
        p.Messages.Append_line(
            Fill(Tr("The port cannot be opened again: %1"), link.Port().Last_error()));
    }
    p.Messages.Append_line(Tr(Message_after_upload));
    co_return upload;
}

} // namespace tamvik
