// tamvik-cli scan: the images of a book (PNG, JPEG or TIFF, overlapping stretches in order)
// read back into its notes, written as a MIDI file, with the report on standard output.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "common/Atomic_file.h"
#include "common/Translation.h"
#include "scan/Scan_book.h"
#include "scan/Scan_candidates.h"
#include "scan/Scan_exchange.h"
#include "scan/Scan_midi.h"
#include "scan/Scan_report.h"

#include <filesystem>
#include <optional>

namespace tamvik::cli {

namespace {

// Writes `text` to `path` whole or not at all; false once it said why on standard error.
bool Written(const std::string &path, std::string_view text) {
    const std::string failure = Write_file_atomically(path, text);
    if (failure.empty())
        return true;
    Print_error("tamvik-cli scan: " + failure + "\n");
    return false;
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("scan", args, line))
        return *end;
    // --corners may come once per image; the other options once.
    std::vector<Image_corners> corners;
    for (const auto &[name, value] : line.Given) {
        if (name != "--corners")
            continue;
        const std::optional<Image_corners> c = Corners_of(value);
        if (!c)
            return Usage_error(*Command_named("scan"),
                               Fill(Tr("%1 takes N:X1,Y1,X2,Y2,X3,Y3,X4,Y4"), "--corners"));
        corners.push_back(*c);
    }
    const std::string output = line.Value("--output").value_or("");
    const std::optional<std::string> marks = line.Value("--marks");
    const std::string scale = line.Value("--scale").value_or("");
    const std::vector<std::string> &images = line.Words;
    Cli_session session("scan");
    if (const auto machine = line.Value("--machine")) {
        if (const std::string error = session.Choose_machine(*machine); !error.empty())
            return Usage_error(*Command_named("scan"), error);
    }
    const Scan_candidates candidates =
        Candidate_scales(session.Opened.Record, session.Instruments_folder, scale,
                         session.Platform.Locale.Decimal_separator());
    for (const std::string &refus : candidates.Refusals)
        Print_error("tamvik-cli: " + refus + "\n");
    if (!scale.empty() && candidates.Scales.empty())
        return Exit_usage;
    const Scan_result result = Scan_book(images, candidates.Scales, corners);
    for (const std::string &report : Scan_report_lines(result))
        Print(report + "\n");
    if (!result.Ok) {
        Print_error("tamvik-cli scan: " + result.Message + "\n");
        return Exit_failure;
    }
    const std::vector<uint8_t> bytes = Scan_midi_bytes(
        result.Notes, result.Vitcarton, std::filesystem::path(output).stem().string());
    if (!Written(output,
                 std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size())))
        return Exit_failure;
    Print(Fill(Tr("Written: %1"), output) + "\n");
    if (marks && !Written(*marks, Scan_places_text(Places_of(result))))
        return Exit_failure;
    return Exit_success;
}

} // namespace

int Run_scan(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
