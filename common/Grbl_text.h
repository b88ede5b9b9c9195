// Text that goes to Grbl inside a line: Grbl takes "!", "~", "?", Ctrl-X and every byte
// of 0x80 and above out of the stream the moment it arrives, even inside a comment.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// True for a byte that Grbl acts on (or drops) wherever it meets it in the stream.
bool Is_realtime_byte(unsigned char c);

// The text with every such byte made plain ASCII: an accented letter (UTF-8) loses its
// accent, anything else becomes "_"; every other character stays as it is. Used by the
// G-code writer for the file title and by the punch job for every line it sends.
std::string Without_realtime(std::string_view text);

} // namespace tamvik
