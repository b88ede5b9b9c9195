// The mouse pointer of the program's windows: busy during long work.
#pragma once

namespace tamvik {

class Mouse_pointer {
  public:
    virtual ~Mouse_pointer() = default;
    virtual void Show_busy() = 0;
    virtual void Show_default() = 0;
};

} // namespace tamvik
