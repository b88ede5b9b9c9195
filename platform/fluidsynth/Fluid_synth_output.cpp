/*
 * Creates the synthesizer once, on demand, and passes messages on only while its audio runs;
 * closing keeps it for the next open.
 */
#include "platform/fluidsynth/Fluid_synth_output.h"

namespace tamvik {

Fluid_synth_output::Fluid_synth_output(std::string sound_font)
    : Sound_font_(std::move(sound_font)) {}

Midi_result Fluid_synth_output::Open() {
    if (!Synth_) {
        Midi_result created;
        Synth_ = Fluid_synth::Create(Sound_font_, created);
        // Synth_ stays null after a failure, so the next Open tries again.
        if (!Synth_)
            return created;
    }
    return Synth_->Start_audio();
}

Midi_result Fluid_synth_output::Close() {
    if (Synth_ && Synth_->Audio_running()) {
        Synth_->Stop_audio();
        Synth_->Reset();
    }
    return {};
}

void Fluid_synth_output::Send(uint32_t message) {
    if (Synth_ && Synth_->Audio_running())
        Synth_->Send(message);
}

} // namespace tamvik
