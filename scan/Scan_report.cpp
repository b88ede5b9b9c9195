/*
 * Puts a scan's result into translated lines for the user: one for each image, then the scale, the
 * counts of holes and notes, and the places worth a look. When the scan failed, the image lines
 * are still given, followed by the reason alone. Indexes of images and tracks are raised by 1 for
 * display, and shares kept as fractions are shown as percentages.
 */
#include "scan/Scan_report.h"

#include "common/Translation.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tamvik {

namespace {

std::string Number(double value, int decimals) {
    // The limit is half of the last decimal shown. With one decimal it is 0.05: -0.04 becomes 0
    // and prints as 0.0, while -0.06 stays and prints as -0.1.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0; // no "-0.0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string File_name(const std::string &path) {
    return std::filesystem::path(path).filename().string();
}

std::string Image_line(const Scan_result &result, size_t i) {
    const Scan_image_report &r = result.Images[i];
    const std::string number = std::to_string(i + 1), of = std::to_string(result.Images.size()),
                      name = File_name(r.Path);
    // An image left out has only its name and the reason to show, so none of its measurements are
    // printed.
    if (!r.Lu)
        return Fill(Tr("Image %1 of %2, %3: left out: %4"), number, of, name, r.Erreur);
    std::string line = Fill(Tr("Image %1 of %2, %3: cardboard %4 mm wide (%5 pixels, %6 dpi), "
                               "turned %7 degrees"),
                            number, of, name, Number(r.Largeur, 1), Number(r.Width_px, 0),
                            Number(r.Dpi, 0), Number(r.Rotation, 1));
    // The sign tells which end is narrower, but the line gives only the amount: 0.025 and -0.025
    // both read 2.5 %. At 1 % or less nothing is said.
    if (std::abs(r.Perspective) > 0.01)
        line += Fill(Tr(", seen at an angle (%1 % narrower at one end)"),
                     Number(std::abs(r.Perspective) * 100, 1));
    line += Fill(Tr("; the book from %1 to %2 mm, %3 holes"), Number(r.Start, 1), Number(r.End, 1),
                 std::to_string(r.Holes));
    if (r.Turn)
        line += Tr("; the book face down (its border on the right), read mirrored");
    if (r.Book_start)
        line += Tr("; the book's start");
    if (r.Torn_rows > 0)
        line += Fill(Tr("; edges torn or hidden in %1 rows"), std::to_string(r.Torn_rows));
    // An image that was read can still carry a message; it is added here as a remark instead of
    // replacing the line.
    if (!r.Erreur.empty())
        line += "; " + r.Erreur;
    // The first image has none before it, so neither sentence applies. For the others Place
    // decides the wording, and the count of shared hole ends is given either way.
    if (i > 0 && r.Place)
        line += Fill(Tr("; joined to the image before by %1 hole ends they share"),
                     std::to_string(r.Common));
    else if (i > 0)
        line += Fill(Tr("; it shares too few hole ends with the image before (%1): put after it "
                        "end to end"),
                     std::to_string(r.Common));
    return line;
}

// `title` holds a %1 for how many places there are.
void Places(std::vector<std::string> &lines, const char *title,
            const std::vector<Scan_mark> &marks) {
    // The title gives the full count even when the list below is cut at Places_listed, and it is
    // printed for an empty list too, with 0.
    lines.push_back(Fill(title, std::to_string(marks.size())));
    for (size_t i = 0; i < marks.size() && i < Places_listed; ++i) {
        const Scan_mark &m = marks[i];
        const std::string image = std::to_string(m.Image + 1);
        lines.push_back(
            m.Piste >= 0 ? Fill(Tr("  at %1 mm along, %2 mm across, track %3 (image %4)"),
                                Number(m.Y, 1), Number(m.X, 1), std::to_string(m.Piste + 1), image)
                         : Fill(Tr("  at %1 mm along, %2 mm across (image %3)"), Number(m.Y, 1),
                                Number(m.X, 1), image));
    }
    if (marks.size() > Places_listed)
        lines.push_back(Fill(Tr("  and %1 more"), std::to_string(marks.size() - Places_listed)));
}

} // namespace

std::vector<std::string> Scan_report_lines(const Scan_result &result) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < result.Images.size(); ++i)
        lines.push_back(Image_line(result, i));
    // The image lines come before this test, so a failed scan still tells what became of each
    // image.
    if (!result.Ok) {
        lines.push_back(Fill(Tr("Nothing read: %1"), result.Message));
        return lines;
    }
    // A fraction turned into a percentage: 0.987 is shown as 98.7.
    const std::string part = Number(result.Part_on_track * 100, 1);
    lines.push_back(result.Scale_found
                        ? Fill(Tr("Scale found: %1 (%2 % of the patches seen lie on its tracks)"),
                               result.Echelle, part)
                        : Fill(Tr("Scale given: %1 (%2 % of the patches seen lie on its tracks)"),
                               result.Echelle, part));
    lines.push_back(Fill(Tr("Holes found: %1; notes made: %2"), std::to_string(result.Holes),
                         std::to_string(result.Notes.size())));
    Places(lines, Tr("Patches on no track: %1"), result.Off_track);
    Places(lines, Tr("Damaged holes: %1"), result.Damaged_holes);
    return lines;
}

} // namespace tamvik
