// The "--name VALUE" options of a tamvik-cli command line and the words that are no option
// (the files), read by one rule for the commands that take them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tamvik::cli {

// Puts each "--name VALUE" into its field and every other word into `files`; false for an
// option that is not listed or has no value. Called by gcode and export.
bool Read_options(const std::vector<std::string> &args,
                  const std::vector<std::pair<const char *, std::string *>> &options,
                  std::vector<std::string> &files);

} // namespace tamvik::cli
