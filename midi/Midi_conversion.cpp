#include "midi/Midi_conversion.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "midi/Midi_track.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace tamvik {

namespace {

uint32_t Big_endian(std::span<const uint8_t> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value * 256 + bytes[at + i];
    return value;
}

bool Starts_with_mthd(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

constexpr std::uintmax_t Size_max = Midi_size_max;

// The whole file into `bytes`, or why it cannot be converted: only a regular file of at most
// Size_max bytes is read (a pipe or a device would never end). A file that does not start
// like a MIDI file is not read past its first block.
std::optional<Midi_failure> Read_file(const std::string &path, std::vector<uint8_t> &bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return Midi_file_error(
            Midi_code::Cannot_open, path,
            ec && ec != std::errc::no_such_file_or_directory ? ec.message() : Tr("no such file"));
    if (!fs::is_regular_file(status))
        return Midi_file_error(Midi_code::Not_a_file, path, Tr("it is not a regular file"));
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > Size_max)
        return Midi_file_error(Midi_code::File_too_large, path,
                               Fill(Tr("it holds %1 bytes, more than the %2 a MIDI file may have"),
                                    std::to_string(size), std::to_string(Size_max)));
    // The C library's file: no C++ stream and locale to set up for one read.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(path.c_str(), "rb"),
                                                              std::fclose);
    if (!in)
        return Midi_file_error(Midi_code::Cannot_open, path, std::strerror(errno));
    // Read in blocks straight into the bytes, to the end whatever the size said (one byte
    // more than it said sees the end at once), never past the limit.
    constexpr std::size_t Block = 65536;
    bytes.resize(ec ? Block : static_cast<std::size_t>(size) + 1);
    std::size_t read = 0;
    for (;;) {
        if (read == bytes.size()) {
            if (read > Size_max)
                break;
            bytes.resize(
                static_cast<std::size_t>(std::min<std::uintmax_t>(2 * read, Size_max + 1)));
        }
        const std::size_t want = std::min(bytes.size() - read, Block);
        const std::size_t count = std::fread(bytes.data() + read, 1, want, in.get());
        read += count;
        if (count < want || !Starts_with_mthd(std::span<const uint8_t>(bytes.data(), read)))
            break;
    }
    bytes.resize(read);
    if (bytes.size() > Size_max) // grown while read
        return Midi_file_error(Midi_code::File_too_large, path,
                               Fill(Tr("it holds more than the %1 bytes a MIDI file may have"),
                                    std::to_string(Size_max)));
    return std::nullopt;
}

struct Busy_pointer {
    explicit Busy_pointer(Mouse_pointer &pointer) : Pointer(pointer) { Pointer.Show_busy(); }
    ~Busy_pointer() { Pointer.Show_default(); }
    Mouse_pointer &Pointer;
};

void Convert(Midi_conversion &conversion, std::span<const uint8_t> bytes, Progress_gauge &gauge) {
    Midi_reader in(bytes, gauge);
    if (!Starts_with_mthd(bytes))
        throw Midi_error(Midi_code::No_header_mthd);
    if (bytes.size() < 14)
        throw Midi_error(Midi_code::Header_incomplete);
    uint32_t header_length = Big_endian(bytes, 4, 4);
    int format = static_cast<int>(Big_endian(bytes, 8, 2));
    uint32_t tracks = Big_endian(bytes, 10, 2);
    uint32_t division = Big_endian(bytes, 12, 2);
    if (division == 0)
        throw Midi_error(Midi_code::Division_zero);
    if (division & 0x8000)
        throw Midi_error(Midi_code::Division_smpte);
    in.Seek(8 + uint64_t{header_length});

    Event_list &list = conversion.Liste_tran;
    // About one event per four bytes of a usual file; the cap keeps junk from reserving much.
    list.Events.reserve(list.Events.size() + std::min<size_t>(bytes.size() / 4, size_t{1} << 20));
    Track_state state(in, list);
    state.Format = format;
    state.Clock.Division = static_cast<int32_t>(division);
    for (uint32_t track = 0; track < tracks; ++track) {
        state.First_track = track == 0;
        Read_track(state);
    }
    list.Events.push_back({static_cast<int32_t>(Round_to_int64(state.Latest_end_ms)),
                           0,
                           Event_kind::Head,
                           {},
                           static_cast<int32_t>(list.Texts.size())});
    list.Texts.push_back(conversion.Fichier_midi);
    list.Events.push_back({0, 0, Event_kind::Endf, {}, 0});
}

void Record(Midi_conversion &conversion, Midi_failure failure) {
    conversion.Code_erreur_midi = static_cast<int16_t>(failure.Code);
    conversion.Erreur_midi = std::move(failure.Message);
}

} // namespace

void Convertit_midi_bytes(Midi_conversion &conversion, std::span<const uint8_t> file_bytes,
                          Progress_gauge &gauge) {
    conversion.Code_erreur_midi = 0;
    conversion.Erreur_midi.clear();
    try {
        Convert(conversion, file_bytes, gauge);
    } catch (Midi_failure &failure) {
        Record(conversion, std::move(failure));
    } catch (const std::bad_alloc &) {
        Record(conversion, Midi_error(Midi_code::Out_of_memory));
    }
}

void Convertit_midi(Midi_conversion &conversion, Progress_gauge &gauge, Mouse_pointer &pointer) {
    Busy_pointer busy(pointer);
    std::vector<uint8_t> bytes;
    try {
        if (auto failure = Read_file(conversion.Fichier_midi, bytes)) {
            conversion.Code_erreur_midi = 0;
            conversion.Erreur_midi.clear();
            Record(conversion, std::move(*failure));
            return;
        }
    } catch (const std::bad_alloc &) {
        Record(conversion, Midi_error(Midi_code::Out_of_memory));
        return;
    }
    Convertit_midi_bytes(conversion, bytes, gauge);
}

} // namespace tamvik
