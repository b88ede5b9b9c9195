// Rendering timed MIDI messages through the built-in synthesizer into a WAV file, as
// fast as the machine computes it: no sound card or sound server is involved.
#pragma once

#include "platform/fluidsynth/Fluid_synth.h"

#include <vector>

namespace tamvik {

// The longest audio rendered: 30 minutes, 318 MB of WAV, far beyond any roll's piece.
inline constexpr int64_t Wav_duration_max_ms = 30 * 60 * 1000;

// Writes a 16-bit stereo 44.1 kHz WAV of `duration_ms` with each message played at its
// time, whole or not at all, each block written as it is rendered (the memory it takes does
// not grow with the length); the reason when it would last more than Wav_duration_max_ms, or
// the sound font or the file fails. tamvik-cli play and the tests.
Midi_result Render_wav(const std::vector<Timed_message> &messages, int64_t duration_ms,
                       const std::string &path, const std::string &sound_font = Sound_font_gm);

} // namespace tamvik
