// The user's message list as the subsystems see it: text appended at the end.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

class Message_sink {
  public:
    virtual ~Message_sink() = default;
    // Appends text as it is (some exchanges build one line from several pieces).
    virtual void Append(std::string_view text) = 0;
    // Appends a message followed by CR LF: the usual way to tell the user something.
    void Append_line(std::string_view text) {
        std::string line(text);
        line += "\r\n";
        Append(line);
    }
};

} // namespace tamvik
