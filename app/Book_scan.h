// The window's scan of a book: tamvik-cli-scan run as a child process and waited for from
// the event loop, so the window goes on meanwhile; its report handed on line by line as it
// comes, then the MIDI file it wrote and the places worth a look it listed.
#pragma once

#include "common/Task.h"
#include "common/Waits.h"
#include "platform/Child_process.h"
#include "scan/Scan_exchange.h"

#include <functional>
#include <string>
#include <vector>

namespace tamvik {

// The helper program that reads a book from its images, found as tamvik-cli finds it.
inline constexpr const char *Scan_helper_name = "tamvik-cli-scan";

// A scan that runs longer than this is stopped: no wait lasts for ever (a 10 m book at
// 600 dpi takes a few minutes on one core).
inline constexpr int Scan_time_limit_minutes = 30;

struct Book_scan_request {
    std::string Helper;                 // its full path; empty when it was not found
    std::vector<std::string> Looked_in; // the folders searched for it, for the message
    std::vector<std::string> Images;    // in the book's order
    std::string Scale;                  // empty: the one the holes fit best
    std::string Machine;                // "laser" or "punch": how the book was made
    std::vector<Image_corners> Corners; // set by the user on some of the images
    std::string Output;                 // the MIDI file to write
    std::string Places_file;            // where the helper lists the places worth a look
};

enum class Book_scan_end { Written, Not_installed, Failed, Cancelled };

struct Book_scan_outcome {
    Book_scan_end End = Book_scan_end::Failed;
    std::string Midi;   // the file written
    Scan_places Places; // none when its file could not be read (the message list says why)
};

// The helper's arguments for the request, its command "scan" first.
std::vector<std::string> Book_scan_arguments(const Book_scan_request &request);

class Book_scan {
  public:
    // `report` adds a line to the message list.
    Book_scan(Child_process &child, Wait_loop &loop, std::function<void(std::string)> report)
        : Child_(child), Loop_(loop), Report_(std::move(report)) {}
    Book_scan(const Book_scan &) = delete;
    Book_scan &operator=(const Book_scan &) = delete;

    // Runs the helper over the request and waits for its end on the loop; each line it prints
    // goes to the message list as it comes, then what came of it. Called by the scan dialog.
    Task<Book_scan_outcome> Run(Book_scan_request request);
    // Kills the helper that runs: Run ends Cancelled. Nothing when none runs.
    void Cancel();
    bool Running() const { return Running_; }

  private:
    Child_process &Child_;
    Wait_loop &Loop_;
    std::function<void(std::string)> Report_;
    bool Running_ = false;
    bool Cancelled_ = false;
};

} // namespace tamvik
