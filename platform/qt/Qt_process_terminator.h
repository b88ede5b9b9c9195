// Ends other copies of this executable run by the same user, found through /proc.
#pragma once

#include "platform/Process_terminator.h"

namespace tamvik {

class Qt_process_terminator : public Process_terminator {
  public:
    void Terminate_other_copies() override;
};

} // namespace tamvik
