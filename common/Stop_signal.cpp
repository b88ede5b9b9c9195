/*
 * Keeps the latest stop signal in one variable that Stop_signal reads.
 */
#include "common/Stop_signal.h"

#include <csignal>

namespace tamvik {

namespace {

// The standard lets a signal handler write this type.
volatile std::sig_atomic_t Received = 0;

extern "C" void Record_signal(int signal) {
    Received = signal;
}

} // namespace

void Listen_for_stop_signals() {
    std::signal(SIGINT, Record_signal);
    std::signal(SIGTERM, Record_signal);
}

int Stop_signal() {
    return Received;
}

} // namespace tamvik
