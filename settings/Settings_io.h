// Loading the settings record from the per-user store at start-up and saving it at
// shutdown, key by key in the orders of the settings table, through the dialog's change rules.
// Shared by the program and tamvik-cli (which never saves them back).
#pragma once

#include "platform/Settings_store.h"
#include "settings/Form2.h"
#include "settings/Settings_table.h"

#include <functional>
#include <optional>
#include <string>

namespace tamvik {

// The stored port number ("Port"), or nothing when it cannot be read. Read first at
// start-up by the main window, and by tamvik-cli's port commands.
std::optional<std::string> Load_port(Settings_store &store);

// Loads every other key through the dialog's change rules (each unreadable key is
// skipped), applies the stored scale with `Applique_standard` after the scale name, then
// loads that scale's own dimensions and the job rates. Called at start-up.
void Load_settings(Settings_store &store, Form2 &dialog, Reglages &record,
                   const std::function<void()> &Applique_standard);

// Writes every setting in the saving order; Standard_KW picks the keys of the dimensions.
// Called at shutdown.
void Save_settings(Settings_store &store, const Reglages &record, const Form2 &dialog,
                   bool Standard_KW);

} // namespace tamvik
