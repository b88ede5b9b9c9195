#include "platform/fluidsynth/Wav_render.h"

#include "common/Atomic_file.h"
#include "common/Translation.h"

#include <algorithm>
#include <cerrno>
#include <sndfile.h>
#include <string>

namespace tamvik {

namespace {

constexpr int Canaux = 2;
constexpr int Block_frames = 4096;

int64_t Frame_of(int64_t ms) {
    return ms * Sample_rate / 1000;
}

// The errno of a failed write through libsndfile: what the system said, else EIO.
int Write_error() {
    return errno != 0 ? errno : EIO;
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
    // Written block by block as it is rendered, into a file put in the target's place only
    // once whole: a full disk leaves the previous file as it was.
    Atomic_file_stream file(path);
    if (file.Descriptor() >= 0) {
        SF_INFO format{};
        format.samplerate = Sample_rate;
        format.channels = Canaux;
        format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        errno = 0;
        SNDFILE *wav = sf_open_fd(file.Descriptor(), SFM_WRITE, &format, SF_FALSE);
        if (!wav)
            file.Fail(Write_error());
        int16_t block[Block_frames * Canaux];
        int64_t done = 0;
        auto render_to = [&](int64_t frame) {
            while (wav && done < frame) {
                const int n = static_cast<int>(std::min<int64_t>(Block_frames, frame - done));
                synth->Write_s16(n, block);
                errno = 0;
                if (sf_writef_short(wav, block, n) != n) {
                    file.Fail(Write_error());
                    return;
                }
                done += n;
            }
        };
        for (const Timed_message &m : messages) {
            render_to(std::min(total, Frame_of(m.Time_ms)));
            synth->Send(m.Message);
        }
        render_to(total);
        // Closing writes the header's sizes at the file's start.
        errno = 0;
        if (wav && sf_close(wav) != 0)
            file.Fail(Write_error());
    }
    if (std::string failure = file.Finish(); !failure.empty())
        return {6, std::move(failure)};
    return {};
}

} // namespace tamvik
