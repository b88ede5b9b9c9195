// The user's documents folder as Qt finds it (XDG), and folder creation.
#pragma once

#include "platform/Documents_folder.h"

namespace tamvik {

class Qt_documents_folder : public Documents_folder {
  public:
    std::string Path() override;
    bool Ensure_folder(const std::string &path) override;
};

} // namespace tamvik
