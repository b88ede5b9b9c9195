/*
 * Loads and saves the chosen output's id as one settings entry, with the empty string as the
 * fallback.
 */
#include "preview/Midi_choice.h"

#include "settings/Settings_io.h"

namespace tamvik {

std::optional<std::string> Load_midi_output(Settings_store &store) {
    return store.Read(Settings_section, Midi_output_key, "");
}

void Save_midi_output(Settings_store &store, const std::string &id) {
    store.Write(Settings_section, Midi_output_key, id);
    store.Flush();
}

} // namespace tamvik
