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

#include <filesystem>

namespace tamvik::cli {

namespace {

constexpr const char *Usage =
    "usage: tamvik-cli scan IMAGE... --output piece.mid [--scale NAME] [--machine laser|punch]\n";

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
    "\n"
    "The report (standard output) gives each image's cardboard, the scale, the holes and\n"
    "notes found, and where on the book a patch lies on no track or a hole looks damaged.\n"
    "Exit 0 when the file was written, 1 when nothing could be read or written, 2 for a\n"
    "usage error.\n";

int Run(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "--help" || a == "-h") {
            Print(Help);
            return 0;
        }
    std::string output, scale, machine;
    std::vector<std::string> images;
    if (!Read_options(args, {{"--output", &output}, {"--scale", &scale}, {"--machine", &machine}},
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
    const Scan_result result = Scan_book(images, candidates.Scales);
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
