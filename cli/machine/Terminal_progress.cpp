/*
 * Keeps one rewritten terminal line from mixing with the messages that pass through. Append wipes
 * the line before passing text on and notes whether that text ended its own line. Show draws again
 * only after a finished message line, and only when its text changed or was wiped.
 */
#include "cli/machine/Terminal_progress.h"

namespace tamvik::cli {

std::string Progress_text(const Progress_figures &f) {
    std::string text = std::to_string(f.Percent) + "%  holes " + std::to_string(f.Holes_done) +
                       "/" + std::to_string(f.Holes_total) + "  elapsed " + f.Elapsed;
    if (!f.Time_left.empty())
        text += "  " + f.Time_left;
    return text;
}

void Terminal_progress::Append(std::string_view text) {
    if (text.empty())
        return;
    Clear();
    Out_.Append(text);
    Line_open_ = text.back() != '\n';
}

void Terminal_progress::Show(const std::string &line) {
    // A half-written exchange line ("> G0 X1" waiting for its reply) is left alone.
    if (!Terminal_ || Line_open_ || (Shown_ && line == Last_))
        return;
    *Terminal_ << "\r\033[K" << line << std::flush;
    Shown_ = true;
    Last_ = line;
}

void Terminal_progress::Clear() {
    // Shown_ is set only by Show, which needs a terminal, so the pointer is not null past this
    // test.
    if (!Shown_)
        return;
    *Terminal_ << "\r\033[K" << std::flush;
    Shown_ = false;
}

} // namespace tamvik::cli
