// The user's folders as Qt finds them on Unix, from the environment.
#pragma once

#include <string>

namespace tamvik {

// The path without "." parts, doubled or trailing separators, and with "x/.." folded, as
// QDir::cleanPath gives it.
std::string Clean_path(const std::string &path);

// The path made absolute against the current folder, then cleaned.
std::string Absolute_path(const std::string &path);

// QDir::homePath: $HOME cleaned, "/" when it is unset or empty.
std::string Home_path();

// $XDG_CONFIG_HOME as it stands (Qt takes a relative one too), else the home's .config.
std::string Config_home();

// $XDG_CACHE_HOME when it is absolute, else the home's .cache: tamvik-cli's working files.
std::string Cache_home();

// $XDG_DATA_HOME when it is absolute, else the home's .local/share: the user's own data
// (tamvik-cli upload's firmware image).
std::string Data_home();

} // namespace tamvik
