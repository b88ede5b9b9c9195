// The printable roll at true size: the roll tiled along its length over pages of the
// chosen paper, with overlaps to tape them together, and what each page shows.
#pragma once

#include "export/Roll_geometry.h"
#include "platform/Page_surface.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

struct Paper {
    const char *Name;     // as tamvik-cli and the export dialog name it
    double Width, Height; // portrait, mm
};

// A4 then Letter: the dialog's list.
std::span<const Paper> Papers();
// The paper of that name, in any letter case; none for an unknown name.
const Paper *Find_paper(std::string_view name);

inline constexpr double Page_margin = 10.0;   // no printer prints closer to the edge
inline constexpr double Page_banner = 12.0;   // the title line and the printing note
inline constexpr double Page_footer = 10.0;   // the ruler that checks the scale
inline constexpr double Pages_overlap = 10.0; // roll printed on both of two pages

// Where the roll lies on the pages: the same place on every page, only the stretch moves.
struct Page_layout {
    double Page_width = 0, Page_height = 0; // as printed: landscape when the roll needs it
    double Left = 0;                        // page x of the roll's border (X = 0)
    double Top = 0;                         // page y of the top of each page's stretch
    double Useful_length = 0;               // mm of roll on a page
    std::vector<double> Starts;             // roll Y at the top of each page
};

// Lays the roll over as many pages as its length needs, portrait when its width fits
// across, else landscape. None, with the reason in `message`, when it fits neither way or
// the roll is empty. Called by the export.
std::optional<Page_layout> Page_cuts(const Roll_geometry &roll, const Paper &paper,
                                     std::string &message);

// Paints page `page` (0 first): title and page number, the roll's edges, the track axes,
// the holes, the fold lines, the overlap marks and a ruler. Called through the page writer.
void Draw_page(const Roll_geometry &roll, const Page_layout &layout, int page,
               Page_surface &surface);

} // namespace tamvik
