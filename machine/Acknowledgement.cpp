/*
 * Recognises Grbl's replies in raw text, one test looking at how a chunk begins and the other at
 * its separate lines.
 */
#include "machine/Acknowledgement.h"

namespace tamvik {

bool Is_acknowledgement(std::string_view chunk) {
    // The empty test must come first: substr(1) throws on an empty view.
    return chunk.starts_with("ok") || (!chunk.empty() && chunk.substr(1).starts_with("MSG")) ||
           chunk.starts_with('\r');
}

bool Has_final_line(std::string_view chunk) {
    while (!chunk.empty()) {
        const size_t end = chunk.find_first_of("\r\n");
        // Without a line end, this takes the whole rest.
        const std::string_view line = chunk.substr(0, end);
        if (line == "ok" || line.starts_with("error:"))
            return true;
        if (end == std::string_view::npos)
            break;
        chunk.remove_prefix(end + 1);
    }
    return false;
}

} // namespace tamvik
