// The page writer on Qt's own PDF writer: pages of any size in millimetres, drawn at true
// size, for the printable roll of the File menu and tamvik-cli export.
#pragma once

#include "platform/Page_surface.h"

namespace tamvik {

class Qt_pdf_writer : public Page_writer {
  public:
    bool Write(const std::string &path, double width, double height, int pages,
               const std::function<void(int, Page_surface &)> &paint,
               std::string &message) override;
};

} // namespace tamvik
