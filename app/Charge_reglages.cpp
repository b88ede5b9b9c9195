/*
 * Runs the scale callback between two reads of the store, so the second read finds the scale
 * already applied.
 */
#include "app/Charge_reglages.h"

#include "settings/Settings_io.h"

namespace tamvik {

void Charge_reglages(Settings_store &store, Form2 &dialog, Reglages &record,
                     const std::function<void()> &Applique_standard) {
    Load_settings_before_scale(store, dialog, record);
    Applique_standard();
    Load_settings_after_scale(store, dialog, record);
}

} // namespace tamvik
