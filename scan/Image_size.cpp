/*
 * Tells the format by the file's leading bytes, not by its name, then hands over to one reader per
 * format. The PNG reader works on the 24 bytes already in memory, while the JPEG and TIFF readers
 * seek through the open stream. All three assemble their values with Number, in the byte order the
 * format sets or, for TIFF, its first two bytes. A reader that cannot follow the data returns
 * none, and Read_image_size turns that into the message.
 */
#include "scan/Image_size.h"

#include "common/Translation.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace tamvik {

namespace {

// Big- or little-endian unsigned numbers of 2 or 4 bytes.
uint32_t Number(const uint8_t *p, int bytes, bool big) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(big ? p[i] : p[bytes - 1 - i]) << (8 * (bytes - 1 - i));
    return v;
}

std::optional<Image_size> Png_size(const std::vector<uint8_t> &h) {
    // The signature, then the IHDR chunk: its length and name, width and height.
    if (h.size() < 24 || std::memcmp(h.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return Image_size{Number(&h[16], 4, true), Number(&h[20], 4, true)};
}

std::optional<Image_size> Jpeg_size(std::ifstream &in) {
    in.seekg(2);
    // Markers until a start of frame (SOF0..SOF15 but DHT, JPG and DAC), each with its length.
    for (int markers = 0; markers < 10000 && in; ++markers) {
        std::array<uint8_t, 4> m{};
        if (!in.read(reinterpret_cast<char *>(m.data()), 4) || m[0] != 0xFF)
            return std::nullopt;
        const uint32_t length = Number(&m[2], 2, true);
        if (m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC) {
            std::array<uint8_t, 5> f{};
            if (!in.read(reinterpret_cast<char *>(f.data()), 5))
                return std::nullopt;
            // After the precision byte the frame header holds the height, then the width, hence
            // the swapped offsets.
            return Image_size{Number(&f[3], 2, true), Number(&f[1], 2, true)};
        }
        // The length counts its own two bytes, so a smaller one is damage, and the unsigned
        // subtraction below would wrap round to a huge skip.
        if (length < 2)
            return std::nullopt;
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

std::optional<Image_size> Tiff_size(std::ifstream &in, bool big) {
    std::array<uint8_t, 8> head{};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char *>(head.data()), 8))
        return std::nullopt;
    in.seekg(Number(&head[4], 4, big));
    std::array<uint8_t, 2> count{};
    if (!in.read(reinterpret_cast<char *>(count.data()), 2))
        return std::nullopt;
    Image_size size;
    // The first directory's entries: tag, type, count, value (SHORT or LONG).
    for (uint32_t i = 0, n = Number(count.data(), 2, big); i < n; ++i) {
        std::array<uint8_t, 12> e{};
        if (!in.read(reinterpret_cast<char *>(e.data()), 12))
            return std::nullopt;
        const uint32_t tag = Number(&e[0], 2, big), type = Number(&e[2], 2, big);
        // A SHORT fills only the first two bytes of the four-byte field: a big-endian 640 read as
        // a LONG would come out as 41943040.
        const uint32_t value = type == 3 ? Number(&e[8], 2, big) : Number(&e[8], 4, big);
        if (tag == 256)
            size.Width = value;
        else if (tag == 257)
            size.Height = value;
    }
    // Still zero when the directory lacks the tag, so a missing size and a stated zero both count
    // as damage.
    if (size.Width == 0 || size.Height == 0)
        return std::nullopt;
    return size;
}

} // namespace

std::optional<Image_size> Read_image_size(const std::string &path, std::string &message) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = Fill(Tr("%1 cannot be read (%2)"), path, std::strerror(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> head(24);
    in.read(reinterpret_cast<char *>(head.data()), 24);
    head.resize(static_cast<size_t>(in.gcount()));
    // A file under 24 bytes leaves the stream failed, and the readers' reads would then fail too.
    in.clear();
    std::optional<Image_size> size;
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() >= 8 && std::memcmp(head.data(), png, 8) == 0)
        size = Png_size(head);
    else if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        size = Jpeg_size(in);
    else if (head.size() >= 4 && head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0)
        size = Tiff_size(in, false);
    else if (head.size() >= 4 && head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)
        size = Tiff_size(in, true);
    else {
        message = Fill(Tr("%1 is no PNG, JPEG or TIFF image"), path);
        return std::nullopt;
    }
    if (!size)
        message = Fill(Tr("%1 is a damaged image (its size cannot be read)"), path);
    return size;
}

} // namespace tamvik
