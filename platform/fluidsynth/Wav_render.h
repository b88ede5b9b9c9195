// Rendering timed MIDI messages through the built-in synthesizer into a WAV file, as
// fast as the machine computes it: no sound card or sound server is involved.
#pragma once

#include "platform/fluidsynth/Fluid_synth.h"

#include <vector>

namespace tamvik {

// Writes a 16-bit stereo 44.1 kHz WAV of `duree_ms` with each message played at its
// time; the reason when the sound font or the file fails. tamvik-cli play and the tests.
Midi_result Render_wav(const std::vector<Timed_message> &messages, int64_t duree_ms,
                       const std::string &path, const std::string &sound_font = Sound_font_gm);

} // namespace tamvik
