// The text of a MIDI meta event: each byte one character of the Windows Western code page
// (Windows-1252), written in UTF-8 like every other text of the program.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// The bytes as Windows-1252 characters in UTF-8; a byte the code page leaves unassigned
// becomes the control character of the same number, as Windows does. Called by the
// converter for the text events.
std::string Windows_1252_text(std::string_view bytes);

} // namespace tamvik
