// Ends the other running copies of this program at shutdown.
#pragma once

namespace tamvik {

class Process_terminator {
  public:
    virtual ~Process_terminator() = default;
    // Terminates every other running process of this program's own executable that
    // belongs to the same user; no other process is ever touched.
    virtual void Terminate_other_copies() = 0;
};

} // namespace tamvik
