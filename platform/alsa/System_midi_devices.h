// The MIDI devices of this computer: the built-in synthesizer, and the ALSA sequencer's
// ports when the system has any.
#pragma once

#include "common/Translation.h"
#include "platform/alsa/Alsa_seq_output.h"
#include "platform/fluidsynth/Fluid_synth_output.h"

#include <memory>

namespace tamvik {

// Its name in the menu of MIDI outputs, marked for translation.
inline constexpr const char *Synthesizer_name = Tr_noop("Built-in synthesizer");

class System_midi_devices : public Midi_devices {
  public:
    std::vector<Midi_device> List() override;
    // "" is the built-in synthesizer, any other Id an ALSA port; asking for another port
    // closes the previous one.
    Midi_output &Output(const std::string &id) override;

  private:
    Fluid_synth_output Synthesizer_;
    std::unique_ptr<Alsa_seq_output> Port_;
};

} // namespace tamvik
