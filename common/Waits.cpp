#include "common/Waits.h"

namespace tamvik {

namespace {

template <typename Read>
void Wait(Read read, Event_pump &pump, double ms, const bool *stop = nullptr) {
    read(); // the first reading is ignored
    const double start = read();
    const double end = read() + ms;
    double t = 0.0;
    do {
        pump.Process_events();
        t = read();
    } while (t <= end && t >= start && !(stop && *stop));
}

} // namespace

void Attente_ms(Clock &clock, Event_pump &pump, double ms) {
    Wait([&] { return static_cast<double>(clock.Tick_ms()); }, pump, ms);
}

void Attente_midi(Clock &clock, Event_pump &pump, double ms) {
    Wait([&] { return static_cast<double>(clock.Multimedia_ms()); }, pump, ms);
}

void Attente_midi(Clock &clock, Event_pump &pump, double ms, const bool &stop) {
    Wait([&] { return static_cast<double>(clock.Multimedia_ms()); }, pump, ms, &stop);
}

} // namespace tamvik
