/*
 * Keeps one rewritable line at the bottom of a terminal while whole message lines scroll above it.
 * Text gathers in Partial_ until a newline comes; then Wipe clears the progress line, the messages
 * go out and Draw puts Last_ back. Finish comes last, as it releases any held fragment.
 */
#include "cli/machine/Terminal_progress.h"

#include "common/Translation.h"

#include <utility>

namespace tamvik::cli {

std::string Progress_text(const Progress_figures &f) {
    // TRANSLATORS: the progress line of a job: percent done, holes sent of all, hh:mm:ss
    std::string text = Fill(Tr("%1%  holes %2/%3  elapsed %4"), std::to_string(f.Percent),
                            std::to_string(f.Holes_done), std::to_string(f.Holes_total), f.Elapsed);
    if (!f.Time_left.empty())
        text += "  " + f.Time_left;
    return text;
}

void Terminal_progress::Append(std::string_view text) {
    if (!Terminal_) {
        Out_.Append(text);
        return;
    }
    Partial_ += text;
    // The last newline counts: "a\nb\nc" sends "a\nb\n" and holds "c".
    const std::size_t end = Partial_.rfind('\n');
    if (end == std::string::npos)
        return;
    Wipe();
    Out_.Append(std::string_view(Partial_).substr(0, end + 1));
    Partial_.erase(0, end + 1);
    Draw();
}

void Terminal_progress::Show(const std::string &line) {
    if (!Terminal_ || (Shown_ && line == Last_))
        return;
    Last_ = line;
    Draw();
}

void Terminal_progress::Finish() {
    if (!Terminal_)
        return;
    Wipe();
    // The exchange empties Partial_, so a second Finish cannot send the same fragment again.
    if (!Partial_.empty())
        Out_.Append(std::exchange(Partial_, {}) + "\n");
    if (!Last_.empty())
        *Terminal_ << Last_ << "\n" << std::flush;
}

void Terminal_progress::Wipe() {
    if (Shown_)
        *Terminal_ << "\r\033[K" << std::flush;
    Shown_ = false;
}

void Terminal_progress::Draw() {
    if (Last_.empty())
        return;
    *Terminal_ << "\r\033[K" << Last_ << std::flush;
    Shown_ = true;
}

} // namespace tamvik::cli
