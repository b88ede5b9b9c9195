// The program's waits: they keep the window alive by pumping events until the clock
// has passed the end, and end early when the 32-bit millisecond counter wraps.
#pragma once

#include "platform/Clock.h"
#include "platform/Event_pump.h"

namespace tamvik {

// Waits on the system tick; always pumps events at least once. Used by every Part that
// waits: key handling, scrolling, port search, Grbl detection, jobs.
void Attente_ms(Clock &clock, Event_pump &pump, double ms);

// The same wait on the multimedia timer; used by the playback.
void Attente_midi(Clock &clock, Event_pump &pump, double ms);

// Attente_midi that also ends as soon as a handler run by the pump sets `stop`; the
// playback waits out a note this way so that Stop ends it at once.
void Attente_midi(Clock &clock, Event_pump &pump, double ms, const bool &stop);

} // namespace tamvik
