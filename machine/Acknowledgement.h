// How the link reads Grbl's replies: which chunk counts as an acknowledgement, and
// which reply line ends a console command.
#pragma once

#include <string_view>

namespace tamvik {

// True when the chunk begins with "ok", has "MSG" at characters 2 to 4 (a "[MSG:...]"
// line) or begins with a carriage return (the banner after a reset). Used by Reception_serie.
bool Is_acknowledgement(std::string_view chunk);

// True when one of the chunk's lines is "ok" or begins with "error:": Grbl's last word on
// a command line, wherever it falls in the chunk. Used by the console's wait.
bool Has_final_line(std::string_view chunk);

} // namespace tamvik
