// The MIDI output the user picked, kept in the settings store under its own key, read
// after and written after every other setting.
#pragma once

#include "platform/Settings_store.h"

#include <optional>
#include <string>

namespace tamvik {

inline constexpr const char *Midi_output_key = "Sortie_midi"; // "" = built-in synthesizer

// The stored choice, or nothing when it cannot be read. Start-up.
std::optional<std::string> Load_midi_output(Settings_store &store);
// Stores the choice and makes it durable. Shutdown, after the other settings.
void Save_midi_output(Settings_store &store, const std::string &id);

} // namespace tamvik
