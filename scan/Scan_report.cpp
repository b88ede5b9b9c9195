#include "scan/Scan_report.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tamvik {

namespace {

std::string Number(double value, int decimals) {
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
    std::string line = "Image " + std::to_string(i + 1) + " of " +
                       std::to_string(result.Images.size()) + ", " + File_name(r.Chemin) + ": ";
    if (!r.Lu)
        return line + "left out: " + r.Erreur;
    line += "cardboard " + Number(r.Largeur, 1) + " mm wide (" + Number(r.Largeur_px, 0) +
            " pixels, " + Number(r.Dpi, 0) + " dpi), turned " + Number(r.Rotation, 1) + " degrees";
    if (std::abs(r.Perspective) > 0.01)
        line += ", seen at an angle (" + Number(std::abs(r.Perspective) * 100, 1) +
                " % narrower at one end)";
    line += "; the book from " + Number(r.Debut, 1) + " to " + Number(r.Fin, 1) + " mm, " +
            std::to_string(r.Trous) + " holes";
    if (r.Retourne)
        line += "; the book face down (its border on the right), read mirrored";
    if (r.Debut_livre)
        line += "; the book's start";
    if (r.Arrachements > 0)
        line += "; edges torn or hidden in " + std::to_string(r.Arrachements) + " rows";
    if (!r.Erreur.empty())
        line += "; " + r.Erreur;
    if (i > 0 && r.Place)
        line += "; joined to the image before by " + std::to_string(r.Communs) +
                " hole ends they share";
    else if (i > 0)
        line += "; it shares too few hole ends with the image before (" +
                std::to_string(r.Communs) + "): put after it end to end";
    return line;
}

void Places(std::vector<std::string> &lines, const std::string &title,
            const std::vector<Scan_mark> &marks) {
    lines.push_back(title + ": " + std::to_string(marks.size()));
    for (size_t i = 0; i < marks.size() && i < Places_listees; ++i) {
        const Scan_mark &m = marks[i];
        std::string line = "  at " + Number(m.Y, 1) + " mm along, " + Number(m.X, 1) + " mm across";
        if (m.Piste >= 0)
            line += ", track " + std::to_string(m.Piste + 1);
        lines.push_back(line + " (image " + std::to_string(m.Image + 1) + ")");
    }
    if (marks.size() > Places_listees)
        lines.push_back("  and " + std::to_string(marks.size() - Places_listees) + " more");
}

} // namespace

std::vector<std::string> Scan_report_lines(const Scan_result &result) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < result.Images.size(); ++i)
        lines.push_back(Image_line(result, i));
    if (!result.Ok) {
        lines.push_back("Nothing read: " + result.Message);
        return lines;
    }
    lines.push_back("Scale " + std::string(result.Echelle_trouvee ? "found" : "given") + ": " +
                    result.Echelle + " (" + Number(result.Part_sur_piste * 100, 1) +
                    " % of the patches seen lie on its tracks)");
    lines.push_back("Holes found: " + std::to_string(result.Trous) +
                    "; notes made: " + std::to_string(result.Notes.size()));
    Places(lines, "Patches on no track", result.Hors_piste);
    Places(lines, "Damaged holes", result.Abimes);
    return lines;
}

} // namespace tamvik
