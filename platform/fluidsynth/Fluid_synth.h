// The built-in General MIDI synthesizer: FluidSynth with the system's GM sound font, the
// one engine behind the live output and the rendering of a playback to a WAV file.
#pragma once

#include "platform/Midi_output.h"

#include <memory>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace tamvik {

// Debian's General MIDI sound font (fluid-soundfont-gm or timgm6mb-soundfont).
inline constexpr const char *Sound_font_gm = "/usr/share/sounds/sf2/default-GM.sf2";
inline constexpr int Sample_rate = 44100;

class Fluid_synth {
  public:
    // A synthesizer with `sound_font` loaded, or nothing with the reason in `result`.
    static std::unique_ptr<Fluid_synth> Create(const std::string &sound_font, Midi_result &result);
    ~Fluid_synth();
    Fluid_synth(const Fluid_synth &) = delete;
    Fluid_synth &operator=(const Fluid_synth &) = delete;

    // Plays one short message (note on, note off, program change; others are dropped).
    void Send(uint32_t message);
    // Silences every voice and returns every channel to its initial program.
    void Reset();
    // Computes the next `frames` stereo frames as interleaved 16-bit samples.
    void Write_s16(int frames, int16_t *interleaved);

    // Starts sounding through the desktop's sound server (PulseAudio, which PipeWire also
    // serves), else straight through ALSA; the reason when neither answers.
    Midi_result Start_audio();
    void Stop_audio();
    bool Audio_running() const { return Driver_ != nullptr; }

  private:
    Fluid_synth() = default;
    fluid_settings_t *Settings_ = nullptr;
    fluid_synth_t *Synth_ = nullptr;
    fluid_audio_driver_t *Driver_ = nullptr;
};

} // namespace tamvik
