/*
 * Adds a readable name to each line of the "$$" listing as it arrives. Remplit_commentaires builds
 * the list of texts, and Annotate_reply walks through the incoming characters, using a position
 * owned by the caller to know which text comes next. The setting numbers are not read, so the
 * table must keep the order in which Grbl prints them.
 */
#include "machine/Grbl_comments.h"

#include "common/Translation.h"

#include <array>

namespace tamvik {

namespace {

// Grbl 1.1's settings in the order "$$" lists them.
constexpr auto Settings_names = std::to_array<const char *>({
    // TRANSLATORS: the name of one of Grbl's settings, shown in brackets after its line of
    // the "$$" listing; 00000ZYX shows the bits of the axes
    Tr_noop("Step pulse time"),
    Tr_noop("Step idle delay"),
    Tr_noop("Step pulse invert - 00000ZYX"),
    Tr_noop("Step direction invert - 00000ZYX"),
    Tr_noop("Invert step enable pin"),
    Tr_noop("Invert limit pin"),
    Tr_noop("Invert probe pin"),
    Tr_noop("Status report option"),
    Tr_noop("Junction deviation"),
    Tr_noop("Arc tolerance"),
    Tr_noop("Report in inches"),
    Tr_noop("Soft limits enable"),
    Tr_noop("Hard limits enable"),
    Tr_noop("Homing cycle enable"),
    Tr_noop("Homing direction invert - 00000ZYX"),
    Tr_noop("Homing locate feed rate"),
    Tr_noop("Homing search seek rate"),
    Tr_noop("Homing switch debounce delay"),
    Tr_noop("Homing switch pull-off distance"),
    Tr_noop("Max. spindle speed"),
    Tr_noop("Min. spindle speed"),
    Tr_noop("Laser mode enable"),
    Tr_noop("X-axis travel resolution"),
    Tr_noop("Y-axis travel resolution"),
    Tr_noop("Z-axis travel resolution"),
    Tr_noop("X-axis max. rate"),
    Tr_noop("Y-axis max. rate"),
    Tr_noop("Z-axis max. rate"),
    Tr_noop("X-axis max. acceleration"),
    Tr_noop("Y-axis max. acceleration"),
    Tr_noop("Z-axis max. acceleration"),
    Tr_noop("X-axis max. travel"),
    Tr_noop("Y-axis max. travel"),
    Tr_noop("Z-axis max. travel"),
});

} // namespace

// Clears first, so a second call rebuilds the list and does not double it.
void Remplit_commentaires(std::vector<std::string> &Liste_commentaires_grbl) {
    Liste_commentaires_grbl.clear();
    for (const char *nom : Settings_names)
        Liste_commentaires_grbl.push_back(std::string(" (") + Tr(nom) + ")");
    Liste_commentaires_grbl.push_back(" "); // the closing "ok"
}

// `position` must live across calls, since a chunk may cut a line anywhere. From position 1,
// "$0=10\r\n$1=" becomes "$0=10 (Step pulse time)\r\n$1=" and leaves 2, so the next chunk's first
// carriage return gets "Step idle delay".
std::string Annotate_reply(std::string_view chunk,
                           const std::vector<std::string> &Liste_commentaires_grbl,
                           size_t &position) {
    std::string annotated;
    annotated.reserve(chunk.size() + 32);
    for (char c : chunk) {
        if (c == '\r') {
            if (position >= 1 && position <= Liste_commentaires_grbl.size())
                annotated += Liste_commentaires_grbl[position - 1];
            // Advances even when nothing was inserted, so a start at 0 leaves one line bare before
            // the names begin.
            ++position;
        }
        annotated += c;
    }
    return annotated;
}

} // namespace tamvik
