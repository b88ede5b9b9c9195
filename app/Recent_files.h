// The desktop's ways to name a piece: the recent files kept with the settings, and the files
// dropped on the window that the program opens.
#pragma once

#include "platform/Settings_store.h"

#include <string>
#include <vector>

class QMimeData;

namespace tamvik {

// How many pieces File > Recent files keeps.
inline constexpr size_t Recent_files_max = 8;

// The pieces last opened, newest first, as the store keeps them.
std::vector<std::string> Recent_files(Settings_store &store);
// `path` opened: first of the list, once, the oldest dropped beyond Recent_files_max.
void Remember_recent_file(Settings_store &store, const std::string &path);

// The local files of a drop that the open dialog lists (.mid, .midi, .kar and .rep, any case).
std::vector<std::string> Dropped_pieces(const QMimeData *data);

} // namespace tamvik
