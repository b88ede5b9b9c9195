// The user's message list as the subsystems see it: text appended at the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamvik {

class Message_sink {
  public:
    virtual ~Message_sink() = default;
    // Appends text as it is (some exchanges build one line from several pieces).
    virtual void Append(std::string_view text) = 0;
    // Replaces the whole text (a job starts with a fresh list); a stream just goes on.
    virtual void Replace_all(std::string_view text) { Append(text); }
    // Keeps only the last `length` characters, so a long job's exchange stays small.
    virtual void Keep_last(size_t length) { (void)length; }
    // Appends a message followed by CR LF: the usual way to tell the user something.
    void Append_line(std::string_view text) {
        std::string line(text);
        line += "\r\n";
        Append(line);
    }
};

} // namespace tamvik
