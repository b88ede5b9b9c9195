// Exporting the roll of the open piece to a file: a printable PDF at true size through
// the platform's page writer, or an SVG. The File menu and tamvik-cli export call it.
#pragma once

#include "export/Roll_geometry.h"
#include "platform/Page_surface.h"

#include <cstddef>
#include <string>

namespace tamvik {

enum class Format_export { Pdf, Svg };

// The largest export, far beyond any real roll (a 30-minute piece at 60 mm/s is some 450
// pages of A4): the holes either format draws, and the pages of the printed one.
inline constexpr std::size_t Export_holes_max = 1000000;
inline constexpr int Pages_export_max = 2000;

struct Export_choice {
    Format_export Format = Format_export::Pdf;
    std::string Paper_name = "A4"; // a name of Papers(); only the PDF reads it
    std::string File;              // the file to write
};

struct Export_result {
    bool Ok = false;
    std::string Message; // the line for the message list: what was written, or why not
};

// Writes the roll of the last generation as chosen. Refuses, with the reason, while no
// piece is open, for an empty roll, an unknown paper or a roll too wide for it, a roll of
// more holes or pages than the limits above (before anything is drawn), and when the file
// cannot be written (an SVG cut short is removed).
Export_result Export_roll(const Export_sources &sources, const Export_choice &choice,
                          Page_writer &pdf);

} // namespace tamvik
