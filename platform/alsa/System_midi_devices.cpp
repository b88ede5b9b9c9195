/*
 * Lists the built-in synthesizer ahead of the ALSA ports and keeps at most one port object for
 * Output to hand out.
 */
#include "platform/alsa/System_midi_devices.h"

namespace tamvik {

std::vector<Midi_device> System_midi_devices::List() {
    std::vector<Midi_device> all{{"", Tr(Synthesizer_name)}};
    for (Midi_device &port : Alsa_ports())
        all.push_back(std::move(port));
    return all;
}

Midi_output &System_midi_devices::Output(const std::string &id) {
    if (id.empty())
        return Synthesizer_;
    // Asking again for the same port returns the same object; another id destroys it, ending
    // references returned earlier.
    if (!Port_ || Port_->Port() != id)
        Port_ = std::make_unique<Alsa_seq_output>(id);
    return *Port_;
}

} // namespace tamvik
