/*
 * Reads and writes the chosen output's id as one settings value, flushed as soon as it is saved.
 */
#include "preview/Midi_choice.h"

#include "settings/Settings_io.h"

namespace tamvik {

std::optional<std::string> Load_sortie_midi(Settings_store &store) {
    return store.Read(Settings_section, Cle_sortie_midi, "");
}

void Save_sortie_midi(Settings_store &store, const std::string &id) {
    store.Write(Settings_section, Cle_sortie_midi, id);
    store.Flush();
}

} // namespace tamvik
