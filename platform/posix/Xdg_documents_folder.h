// The user's documents folder as Qt finds it on Unix: the last XDG_DOCUMENTS_DIR= line of
// <config>/user-dirs.dirs (<config> = $XDG_CONFIG_HOME, else $HOME/.config), its quotes
// taken off when it has both, a leading "$HOME" replaced by the home; else
// $HOME/Documents. Trailing separators removed; an empty answer is the home.
#pragma once

#include "platform/Documents_folder.h"

namespace tamvik {

class Xdg_documents_folder : public Documents_folder {
  public:
    std::string Path() override;
    bool Ensure_folder(const std::string &path) override;
};

} // namespace tamvik
