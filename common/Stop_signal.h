// A stop asked by a signal (SIGINT, SIGTERM): the handler only records it, and the jobs read
// it before every line they send, so that no line goes to the machine after it came.
#pragma once

namespace tamvik {

// Installs the handler for SIGINT and SIGTERM.
void Listen_for_stop_signals();
// The signal that asked to stop; 0 while none came.
int Stop_signal();

} // namespace tamvik
