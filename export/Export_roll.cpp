#include "export/Export_roll.h"

#include "common/Atomic_file.h"
#include "export/Pages_roll.h"
#include "export/Svg_roll.h"

namespace tamvik {

namespace {

Export_result Refus(const std::string &why) {
    return {false, "Roll not exported: " + why};
}

Export_result Ecrit_svg(const Roll_geometry &roll, const std::string &path) {
    if (const std::string failure = Write_file_atomically(path, Svg_roll(roll)); !failure.empty())
        return Refus(failure);
    return {true, "Roll exported as SVG in millimetres: " + path};
}

} // namespace

Export_result Export_roll(const Export_sources &sources, const Export_choice &choice,
                          Page_writer &pdf) {
    if (sources.Piece.Longueur_nom == 0)
        return Refus("no piece is open");
    if (choice.Fichier.empty())
        return Refus("no file name given");
    // Every note on a track is one hole or more of the cutting order: its size bounds both
    // the holes cut and the whole notes drawn, before the roll is laid out again.
    if (const std::size_t trous = sources.State.List_GC_Finale.size(); trous > Trous_export_max)
        return Refus("the roll has " + std::to_string(trous) + " holes; an export holds at most " +
                     std::to_string(Trous_export_max));
    const Roll_geometry roll = Roll_geometry_of(sources);
    // No length without a hole on a track, nor without a roll speed to lay them out with.
    if (!(roll.Longueur > 0))
        return Refus("the roll has no hole on any track");
    if (choice.Format == Format_export::Svg)
        return Ecrit_svg(roll, choice.Fichier);

    const Paper *paper = Find_paper(choice.Papier);
    if (!paper)
        return Refus("unknown paper '" + choice.Papier + "' (A4 or Letter)");
    std::string message;
    const std::optional<Page_layout> layout = Decoupe_pages(roll, *paper, message);
    if (!layout)
        return Refus(message);
    const std::size_t pages_roll = layout->Debuts.size();
    if (pages_roll > static_cast<std::size_t>(Pages_export_max))
        return Refus("the roll needs " + std::to_string(pages_roll) + " pages of " + paper->Name +
                     "; a printed roll has at most " + std::to_string(Pages_export_max) +
                     " pages (the SVG export has no pages)");
    const int pages = static_cast<int>(pages_roll);
    if (!pdf.Write(
            choice.Fichier, layout->Largeur_page, layout->Hauteur_page, pages,
            [&](int page, Page_surface &surface) { Dessine_page(roll, *layout, page, surface); },
            message))
        return Refus(message);
    return {true, "Roll exported: " + choice.Fichier + ", " + std::to_string(pages) +
                      (pages == 1 ? " page of " : " pages of ") + paper->Name +
                      ". Print it at 100 % (actual size)"};
}

} // namespace tamvik
