// The message list of the main window: one growing text that every part appends to;
// the caret stays just before the final line break so the last line is in view.
#pragma once

#include "platform/Message_sink.h"

#include <functional>
#include <string>

namespace tamvik {

struct Message_list : Message_sink {
    std::string Text;
    size_t Caret = 0;
    unsigned Outages = 0; // raised when text was replaced or cut: the window shows it anew
    std::function<void()> On_change; // the window shows the new text

    void Append(std::string_view text) override {
        Text += text;
        Caret = Text.empty() ? 0 : Text.size() - 1;
        if (On_change)
            On_change();
    }
    void Replace_all(std::string_view text) override {
        Text.clear();
        ++Outages;
        Append(text);
    }
    void Keep_last(size_t length) override {
        if (Text.size() <= length)
            return;
        Text.erase(0, Text.size() - length);
        ++Outages;
        Caret = Text.empty() ? 0 : Text.size() - 1;
    }
};

} // namespace tamvik
