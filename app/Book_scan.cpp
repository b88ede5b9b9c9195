/*
 * Turns a scan request into a command line for the helper program, waits for that process on the
 * event loop and sorts the way it ended into one outcome. Run reports each ending in the message
 * list before it returns. Run and Cancel meet only in two flags: Cancel raises Cancelled_ and
 * kills the child, and the waiting Run, once resumed, reads the flag to tell a cancelled scan from
 * a failed one.
 */
#include "app/Book_scan.h"

#include "common/Translation.h"
#include "firmware/Execute_commande.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamvik {

namespace {

namespace fs = std::filesystem;

// Running_ set while the frame waits, however it ends.
struct Running_guard {
    explicit Running_guard(bool &running) : Running(running) { Running = true; }
    ~Running_guard() { Running = false; }
    Running_guard(const Running_guard &) = delete;
    Running_guard &operator=(const Running_guard &) = delete;
    bool &Running;
};

std::string Joined(const std::vector<std::string> &folders) {
    std::string text;
    for (const std::string &folder : folders)
        text += (text.empty() ? "" : " ") + folder;
    return text;
}

} // namespace

// Each option and its value are separate elements, so a path with spaces needs no quoting. Images
// a.png and b.png with no scale, machine or corners give: scan a.png b.png --output <Output>
// --marks <Places_file>. An empty Scale or Machine leaves its option out altogether.
std::vector<std::string> Book_scan_arguments(const Book_scan_request &request) {
    std::vector<std::string> arguments{"scan"};
    arguments.insert(arguments.end(), request.Images.begin(), request.Images.end());
    arguments.insert(arguments.end(), {"--output", request.Output, "--marks", request.Places_file});
    if (!request.Scale.empty())
        arguments.insert(arguments.end(), {"--scale", request.Scale});
    if (!request.Machine.empty())
        arguments.insert(arguments.end(), {"--machine", request.Machine});
    for (const Image_corners &corners : request.Corners)
        arguments.insert(arguments.end(), {"--corners", Corners_text(corners)});
    return arguments;
}

// The request is taken by value because the coroutine outlives the call: its frame keeps the copy
// while it is suspended. The outcome starts as Failed, so a branch that only reports ends as a
// failure.
Task<Book_scan_outcome> Book_scan::Run(Book_scan_request request) {
    Book_scan_outcome outcome;
    if (request.Helper.empty()) {
        Report_(Fill(Tr("The book cannot be read: %1, the helper that reads a book from its "
                        "images, is not installed (looked in %2)"),
                     Scan_helper_name, Joined(request.Looked_in)));
        outcome.End = Book_scan_end::Not_installed;
        co_return outcome;
    }
    const Running_guard running(Running_);
    // Cleared for each run, or a scan cancelled earlier would make this one end as Cancelled too.
    Cancelled_ = false;
    std::error_code ignored;
    fs::remove(request.Places_file, ignored); // an earlier scan's places are not this one's
    Report_(Fill(Trn("Reading the book from %1 image...", "Reading the book from %1 images...",
                     request.Images.size()),
                 std::to_string(request.Images.size())));
    const Child_command command{request.Helper, Book_scan_arguments(request),
                                fs::path(request.Output).parent_path().string()};
    const auto line = [this](std::string_view text) { Report_(std::string(text)); };
    // The limit is passed in milliseconds: 30 * 60000 = 1,800,000.
    const Command_outcome issue =
        co_await Execute_commande(Child_, Loop_, command, Scan_time_limit_minutes * 60000, line);
    // The order of these tests matters. Launch failures come first, as no process ran. Cancelled_
    // comes before the time-out, crash and exit code, because a killed child can also look crashed
    // or end with a non-zero code.
    if (issue.Launch == Start_result::Not_found) {
        Report_(Fill(Tr("The book cannot be read: %1, the helper that reads a book from its "
                        "images, is not installed (looked in %2)"),
                     Scan_helper_name, request.Helper));
        outcome.End = Book_scan_end::Not_installed;
    } else if (issue.Launch != Start_result::Started) {
        Report_(Fill(Tr("The book cannot be read: %1 cannot be started (%2)"), request.Helper,
                     issue.Error_text));
    } else if (Cancelled_) {
        Report_(Tr("The scan of the book was cancelled: no MIDI file is opened"));
        outcome.End = Book_scan_end::Cancelled;
    } else if (issue.Timeout_exceeded) {
        Report_(Fill(Tr("The scan of the book was stopped after %1 minutes"),
                     std::to_string(Scan_time_limit_minutes)));
    } else if (issue.Ending.Crashed) {
        Report_(Fill(Tr("The scan of the book failed: %1 crashed"), Scan_helper_name));
    } else if (issue.Ending.Code != 0) {
        Report_(Fill(Tr("The book was not copied (%1 ended with exit code %2)"), Scan_helper_name,
                     std::to_string(issue.Ending.Code)));
    } else {
        // The scan counts as Written from here on: a places file that cannot be read adds a
        // message and leaves Places empty, but the MIDI file is still handed back.
        outcome.End = Book_scan_end::Written;
        outcome.Midi = request.Output;
        std::ifstream in(request.Places_file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The reason reported when the file does not open, since Read_scan_places is then not
        // called.
        std::string why = Tr("it cannot be opened");
        const std::optional<Scan_places> places =
            in ? Read_scan_places(text.str(), why) : std::nullopt;
        if (places)
            outcome.Places = *places;
        else
            Report_(Fill(Tr("The damaged holes cannot be marked on the roll: %1: %2"),
                         request.Places_file, why));
        // Closed before the removal, as Windows does not normally delete a file that is still
        // open.
        in.close();
        fs::remove(request.Places_file, ignored);
    }
    co_return outcome;
}

void Book_scan::Cancel() {
    if (!Running_)
        return;
    // Set before the kill, so that Run finds the flag raised however soon the child's end resumes
    // it.
    Cancelled_ = true;
    Child_.Kill();
}

} // namespace tamvik
