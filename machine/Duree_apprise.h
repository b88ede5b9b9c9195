// The learned duration rates: after each real job the time it took refines the rate
// (seconds per mm of laser travel and cut, seconds per punch strike) that the estimates use.
#pragma once

#include "layout/Generation.h"
#include "platform/Settings_store.h"
#include "settings/Reglages.h"

namespace tamvik {

// Refines duree_metre_laser or duree_trou_poincon from a job of `secondes` over the file
// measured in `state`: the first measure replaces 999, later ones are averaged in. The
// record takes the new text and the store keeps it at once; false when the store could not
// keep it (the caller says so). Called at the end of a job.
bool Learn_rate(Reglages &record, const Generation_state &state, double secondes,
                Settings_store &store);

} // namespace tamvik
