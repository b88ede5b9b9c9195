// The busy pointer over every window of the program.
#pragma once

#include "platform/Mouse_pointer.h"

namespace tamvik {

class Qt_mouse_pointer : public Mouse_pointer {
  public:
    void Show_busy() override;
    void Show_default() override;

  private:
    bool Busy_ = false;
};

} // namespace tamvik
