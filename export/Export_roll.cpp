#include "export/Export_roll.h"

#include "common/Atomic_file.h"
#include "common/Translation.h"
#include "export/Pages_roll.h"
#include "export/Svg_roll.h"

namespace tamvik {

namespace {

Export_result Refus(const std::string &why) {
    return {false, Fill(Tr("Roll not exported: %1"), why)};
}

Export_result Write_svg(const Roll_geometry &roll, const std::string &path) {
    if (const std::string failure = Write_file_atomically(path, Svg_roll(roll)); !failure.empty())
        return Refus(failure);
    return {true, Fill(Tr("Roll exported as SVG in millimetres: %1"), path)};
}

} // namespace

Export_result Export_roll(const Export_sources &sources, const Export_choice &choice,
                          Page_writer &pdf) {
    if (sources.Piece.Longueur_nom == 0)
        return Refus(Tr("no piece is open"));
    if (choice.File.empty())
        return Refus(Tr("no file name given"));
    // Every note on a track is one hole or more of the cutting order: its size bounds both
    // the holes cut and the whole notes drawn, before the roll is laid out again.
    if (const std::size_t trous = sources.State.List_GC_Finale.size(); trous > Export_holes_max)
        return Refus(Fill(Tr("the roll has %1 holes; an export holds at most %2"),
                          std::to_string(trous), std::to_string(Export_holes_max)));
    const Roll_geometry roll = Roll_geometry_of(sources);
    // No length without a hole on a track, nor without a roll speed to lay them out with.
    if (!(roll.Length > 0))
        return Refus(Tr("the roll has no hole on any track"));
    if (choice.Format == Format_export::Svg)
        return Write_svg(roll, choice.File);

    const Paper *paper = Find_paper(choice.Paper_name);
    if (!paper)
        return Refus(Fill(Tr("unknown paper '%1' (A4 or Letter)"), choice.Paper_name));
    std::string message;
    const std::optional<Page_layout> layout = Page_cuts(roll, *paper, message);
    if (!layout)
        return Refus(message);
    const std::size_t pages_roll = layout->Starts.size();
    if (pages_roll > static_cast<std::size_t>(Pages_export_max))
        // TRANSLATORS: %2 is the paper's name, A4 or Letter
        return Refus(Fill(Tr("the roll needs %1 pages of %2; a printed roll has at most %3 pages "
                             "(the SVG export has no pages)"),
                          std::to_string(pages_roll), paper->Name,
                          std::to_string(Pages_export_max)));
    const int pages = static_cast<int>(pages_roll);
    if (!pdf.Write(
            choice.File, layout->Page_width, layout->Page_height, pages,
            [&](int page, Page_surface &surface) { Draw_page(roll, *layout, page, surface); },
            message))
        return Refus(message);
    // TRANSLATORS: %1 is the file written, %3 the paper's name, A4 or Letter
    return {true, Fill(Trn("Roll exported: %1, %2 page of %3. Print it at 100 % (actual size)",
                           "Roll exported: %1, %2 pages of %3. Print it at 100 % (actual size)",
                           static_cast<unsigned long>(pages)),
                       choice.File, std::to_string(pages), paper->Name)};
}

} // namespace tamvik
