// Files written whole or not at all: the text goes to a temporary file in the target's own
// folder, is flushed to the disk, and only then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// Writes `content` as the file `path`. On any failure (full disk, read-only folder) the
// temporary file is removed, the previous file at `path` stays as it was, and the returned
// text says what went wrong, naming the path; empty on success. Every writer of a file the
// user keeps (G-code, resume file, exports, scripts) goes through here.
std::string Write_file_atomically(const std::string &path, std::string_view content);

} // namespace tamvik
