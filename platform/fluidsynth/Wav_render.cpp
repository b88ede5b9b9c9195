#include "platform/fluidsynth/Wav_render.h"

#include "common/Atomic_file.h"
#include "common/Translation.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tamvik {

namespace {

constexpr int Canaux = 2;
constexpr int Sample_bytes = 2;
constexpr int Block_frames = 4096;

void Put_u32(char *at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(v >> (8 * i) & 0xff);
}
void Put_u16(char *at, uint16_t v) {
    at[0] = static_cast<char>(v & 0xff);
    at[1] = static_cast<char>(v >> 8);
}

// The 44-byte header of a PCM WAV file holding `frames` frames.
void Wav_header(char (&h)[44], int64_t frames) {
    const uint32_t data = static_cast<uint32_t>(frames * Canaux * Sample_bytes);
    std::memcpy(h, "RIFF", 4);
    Put_u32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put_u32(h + 16, 16);
    Put_u16(h + 20, 1); // PCM
    Put_u16(h + 22, Canaux);
    Put_u32(h + 24, Sample_rate);
    Put_u32(h + 28, Sample_rate * Canaux * Sample_bytes);
    Put_u16(h + 32, Canaux * Sample_bytes);
    Put_u16(h + 34, 8 * Sample_bytes);
    std::memcpy(h + 36, "data", 4);
    Put_u32(h + 40, data);
}

int64_t Frame_of(int64_t ms) {
    return ms * Sample_rate / 1000;
}

// Little-endian 16-bit samples, as the WAV file holds them, whatever the machine.
void Append_samples(std::string &out, const int16_t *samples, int count) {
    char bytes[Block_frames * Canaux * Sample_bytes];
    for (int i = 0; i < count; ++i)
        Put_u16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
    out.append(bytes, static_cast<std::size_t>(2 * count));
}

} // namespace

Midi_result Render_wav(const std::vector<Timed_message> &messages, int64_t duration_ms,
                       const std::string &path, const std::string &sound_font) {
    if (duration_ms > Wav_duration_max_ms)
        return {6, Fill(Tr("the audio would last %1 s, more than the %2 s a WAV file is rendered "
                           "for"),
                        std::to_string(duration_ms / 1000),
                        std::to_string(Wav_duration_max_ms / 1000))};
    Midi_result result;
    const std::unique_ptr<Fluid_synth> synth = Fluid_synth::Create(sound_font, result);
    if (!synth)
        return result;
    const int64_t total = std::max<int64_t>(Frame_of(duration_ms), 0);
    // Rendered into memory (at most 318 MB), then written whole: a full disk leaves the
    // previous file as it was.
    std::string out;
    out.reserve(static_cast<std::size_t>(44 + total * Canaux * Sample_bytes));
    char header[44];
    Wav_header(header, total);
    out.append(header, sizeof header);
    int16_t block[Block_frames * Canaux];
    int64_t done = 0;
    auto render_to = [&](int64_t frame) {
        while (done < frame) {
            const int n = static_cast<int>(std::min<int64_t>(Block_frames, frame - done));
            synth->Write_s16(n, block);
            Append_samples(out, block, n * Canaux);
            done += n;
        }
    };
    for (const Timed_message &m : messages) {
        render_to(std::min(total, Frame_of(m.Time_ms)));
        synth->Send(m.Message);
    }
    render_to(total);
    if (std::string failure = Write_file_atomically(path, out); !failure.empty())
        return {6, std::move(failure)};
    return {};
}

} // namespace tamvik
