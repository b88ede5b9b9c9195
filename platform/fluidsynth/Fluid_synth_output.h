// The default MIDI output: the built-in synthesizer sounding through the desktop.
#pragma once

#include "platform/fluidsynth/Fluid_synth.h"

namespace tamvik {

class Fluid_synth_output : public Midi_output {
  public:
    explicit Fluid_synth_output(std::string sound_font = Sound_font_gm);
    // Loads the sound font on the first open (kept until the program ends), then starts
    // the sound; the reason when either fails.
    Midi_result Open() override;
    // Stops the sound and silences the synthesizer.
    Midi_result Close() override;
    void Send(uint32_t message) override;

  private:
    std::string Sound_font_;
    std::unique_ptr<Fluid_synth> Synth_;
};

} // namespace tamvik
