#include "common/Waits.h"
#include "platform/fake/Fakes.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Attente_ms, a_zero_wait_pumps_events_exactly_once) {
    Fake_clock clock;
    Fake_event_pump pump(&clock);
    Attente_ms(clock, pump, 0);
    EXPECT_EQ(pump.Passes, 1);
}

TEST(Attente_ms, ends_once_the_clock_has_passed_the_end) {
    Fake_clock clock;
    Fake_event_pump pump(&clock);
    Attente_ms(clock, pump, 10);
    EXPECT_EQ(pump.Passes, 11); // the clock moves 1 ms a pass; t <= end keeps waiting
}

TEST(Attente_ms, ends_early_when_the_32_bit_counter_wraps) {
    Fake_clock clock;
    clock.Now = INT32_MAX - 5;
    Fake_event_pump pump(&clock);
    Attente_midi(clock, pump, 1000);
    EXPECT_EQ(pump.Passes, 6); // the sixth pass reads a negative count, below the start
}
