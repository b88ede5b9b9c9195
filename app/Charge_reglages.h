// Start-up loading of the settings record and the stored organ scale, shared by the
// program and tamvik-cli (which never saves them back).
#pragma once

#include "platform/Settings_store.h"
#include "settings/Form2.h"

#include <functional>

namespace tamvik {

// Loads the stored settings through the dialog's change rules, applies the stored scale
// with `Applique_standard`, then loads that scale's own dimensions and the job rates.
void Charge_reglages(Settings_store &store, Form2 &dialog, Reglages &record,
                     const std::function<void()> &Applique_standard);

} // namespace tamvik
