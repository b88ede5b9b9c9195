// The values of the preview's short messages, shared by the live playback and the
// rendering to a file.
#pragma once

#include "platform/Midi_output.h"

namespace tamvik {

inline constexpr int Midi_note_count = 128;

constexpr uint32_t Message_note_on(int canal, int note, int velocity) {
    return Short_message(0x90 + canal, note, velocity);
}
constexpr uint32_t Message_note_off(int canal, int note) {
    return Short_message(0x80 + canal, note, 0);
}
constexpr uint32_t Message_program(int programme, int canal) {
    return Short_message(0xC0 + canal, programme, 0);
}

} // namespace tamvik
