// The size of a PNG, JPEG or TIFF image read from its header, before any pixel is decoded,
// and the largest image a scan reads: a 600 dpi scan of a 10 m book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamvik {

// A 600 dpi scan of a 10 m book is 236 221 pixels long; 850 million grey pixels (152 mm
// across at 600 dpi: the book and the backing beside it) keep the decoded image and the
// work on it under 1 GB (bench_scan: 896 MB at the peak for 800 million).
inline constexpr int64_t Image_side_max = 240000;
inline constexpr int64_t Image_pixels_max = 850000000;

struct Image_size {
    int64_t Width = 0, Height = 0;
};

// The width and height the file's header states; none, with the reason in `message`, for a
// file that cannot be read or is no PNG, JPEG or TIFF image. Called before decoding.
std::optional<Image_size> Read_image_size(const std::string &path, std::string &message);

} // namespace tamvik
