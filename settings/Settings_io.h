// Loading the settings record from the per-user store at start-up and saving it at
// shutdown, key by key in a fixed order, through the dialog's change rules.
#pragma once

#include "platform/Settings_store.h"
#include "settings/Form2.h"

namespace tamvik {

inline constexpr const char *Settings_section = "Startup";

// The stored port number ("Port"), or nothing when it cannot be read.
std::optional<std::string> Load_port(Settings_store &store);

// Machine type, speeds, origins, power, bridges, optimizing width, laser mode, punch
// size, header flag and scale name; each unreadable key is skipped.
void Load_settings_before_scale(Settings_store &store, Form2 &dialog, Reglages &record);

// The per-scale dimensions of the applied scale (plain keys for "Varnel 27-29", KW keys
// for "Kestrow 20", none for a personal scale), then the learned job rates.
void Load_settings_after_scale(Settings_store &store, Form2 &dialog, Reglages &record);

// Writes every setting in the shutdown order; Standard_KW picks the per-scale key set.
void Save_settings(Settings_store &store, const Reglages &record, const Form2 &dialog,
                   bool Standard_KW);

} // namespace tamvik
