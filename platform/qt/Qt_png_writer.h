// Writes a picture drawn through a Surface as a PNG file: the command-line render of the
// roll and any other tool that needs the drawing as a file.
#pragma once

#include "platform/Surface.h"

#include <functional>
#include <string>

namespace tamvik {

// Paints `paint` onto a width x height image and saves it whole as PNG at `path`. False,
// with what went wrong in `message`, when the size is unusable or above 100 million pixels,
// memory is short or the file cannot be written (the previous file then stays). Called by
// `tamvik-cli render`.
bool Write_png(int width, int height, const std::function<void(Surface &)> &paint,
               const std::string &path, std::string &message);

} // namespace tamvik
