// tamvik-cli scan: the images of a book (PNG, JPEG or TIFF, overlapping stretches in order)
// read back into its notes, written as a MIDI file, with the report on standard output.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "cli/Option_values.h"
#include "common/Atomic_file.h"
#include "scan/Scan_book.h"
#include "scan/Scan_candidates.h"
#include "scan/Scan_midi.h"
#include "scan/Scan_report.h"

#include <charconv>
#include <filesystem>
#include <optional>

namespace tamvik::cli {

namespace {

constexpr const char *Usage =
    "usage: tamvik-cli scan IMAGE... --output piece.mid [--scale NAME] [--machine laser|punch]\n"
    "                       [--corners N:X1,Y1,X2,Y2,X3,Y3,X4,Y4]...\n";

constexpr const char *Help =
    "Reads a book (or a roll) back from its images and writes its notes as a MIDI file.\n"
    "\n"
    "  IMAGE...              PNG, JPEG or TIFF images of the book, in its order, each\n"
    "                        overlapping the one before by a few centimetres; flat scans at\n"
    "                        150 to 600 dpi or photos, showing the backing beyond both edges\n"
    "  --output piece.mid    the MIDI file written (format 1, one track)\n"
    "  --scale NAME          the book's scale, built-in or personal; without it, the scale\n"
    "                        whose tracks the holes fit best, named in the report\n"
    "  --machine laser|punch how the book was made: laser holes with bridges, or punched\n"
    "                        strikes (the stored setting by default)\n"
    "  --corners N:X1,Y1,X2,Y2,X3,Y3,X4,Y4\n"
    "                        for image N (1 the first) whose backing does not show beside\n"
    "                        the book: four points on its edges, in pixels: on the border's\n"
    "                        edge (track 1's side) and on the other edge at one place, then\n"
    "                        on the other edge and on the border's edge further down\n"
    "\n"
    "The report (standard output) gives each image's cardboard, the scale, the holes and\n"
    "notes found, and where on the book a patch lies on no track or a hole looks damaged.\n"
    "Exit 0 when the file was written, 1 when nothing could be read or written, 2 for a\n"
    "usage error.\n";

// "N:X1,Y1,...,Y4" as the corners of image N; none for any other text.
std::optional<Image_corners> Corners_of(std::string_view text) {
    Image_corners corners;
    const char *p = text.data(), *end = text.data() + text.size();
    size_t image = 0;
    auto [after, error] = std::from_chars(p, end, image);
    if (error != std::errc() || after == end || *after != ':' || image < 1)
        return std::nullopt;
    corners.Image = image - 1;
    p = after + 1;
    for (size_t i = 0; i < corners.Pixels.size(); ++i) {
        auto [next, failed] = std::from_chars(p, end, corners.Pixels[i]);
        if (failed != std::errc() ||
            (i + 1 < corners.Pixels.size() ? next == end || *next != ',' : next != end))
            return std::nullopt;
        p = next + 1;
    }
    return corners;
}

int Run(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "--help" || a == "-h") {
            Print(Help);
            return 0;
        }
    // --corners may come once per image; the other options once.
    std::vector<Image_corners> corners;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--corners") {
            rest.push_back(args[i]);
            continue;
        }
        const std::optional<Image_corners> c =
            i + 1 < args.size() ? Corners_of(args[++i]) : std::nullopt;
        if (!c) {
            Print_error(Usage);
            return 2;
        }
        corners.push_back(*c);
    }
    std::string output, scale, machine;
    std::vector<std::string> images;
    if (!Read_options(rest, {{"--output", &output}, {"--scale", &scale}, {"--machine", &machine}},
                      images) ||
        images.empty() || output.empty()) {
        Print_error(Usage);
        return 2;
    }
    Cli_session session;
    if (!machine.empty() && !session.Choose_machine(machine))
        return 2;
    const Scan_candidates candidates =
        Candidate_scales(session.Opened.Record, session.Dossier_instruments, scale,
                         session.Platform.Locale.Decimal_separator());
    for (const std::string &refus : candidates.Refus)
        Print_error("tamvik-cli: " + refus + "\n");
    if (!scale.empty() && candidates.Scales.empty())
        return 2;
    const Scan_result result = Scan_book(images, candidates.Scales, corners);
    for (const std::string &line : Scan_report_lines(result))
        Print(line + "\n");
    if (!result.Ok) {
        Print_error("tamvik-cli: " + result.Message + "\n");
        return 1;
    }
    const std::vector<uint8_t> bytes = Scan_midi_bytes(
        result.Notes, result.Vitcarton, std::filesystem::path(output).stem().string());
    const std::string failure = Write_file_atomically(
        output, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    if (!failure.empty()) {
        Print_error("tamvik-cli: " + failure + "\n");
        return 1;
    }
    Print("Written: " + output + "\n");
    return 0;
}

} // namespace

int Run_scan(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
