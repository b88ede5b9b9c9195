// Where the user's documents live; the program's own folders are below it.
#pragma once

#include <string>

namespace tamvik {

class Documents_folder {
  public:
    virtual ~Documents_folder() = default;
    // Full path of the user's documents folder, without a trailing separator.
    virtual std::string Path() = 0;
    // Creates a folder and its parents when missing; false when that failed.
    virtual bool Ensure_folder(const std::string &path) = 0;
};

} // namespace tamvik
