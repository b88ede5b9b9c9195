/*
 * Annotates Grbl's settings listing as it arrives in chunks. The list of explanations is indexed
 * by a counter that the caller keeps between calls, so a reply cut anywhere still gets its
 * explanations in the right place. The counter follows carriage returns, not setting numbers: the
 * order of the list must match the order of the listing.
 */
#include "machine/Grbl_comments.h"

namespace tamvik {

void Remplit_commentaires(std::vector<std::string> &Liste_commentaires_grbl) {
    Liste_commentaires_grbl = {
        " (Step pulse time)",
        " (Step idle delay)",
        " (Step pulse invert - 00000ZYX)",
        " (Step direction invert - 00000ZYX)",
        " (Invert step enable pin)",
        " (Invert limit pin)",
        " (Invert probe pin)",
        " (Status report option)",
        " (Junction deviation)",
        " (Arc tolerance)",
        " (Report in inches)",
        " (Soft limits enable)",
        " (Hard limits enable)",
        " (Homing cycle enable)",
        " (Homing direction invert - 00000ZYX)",
        " (Homing locate feed rate)",
        " (Homing search seek rate)",
        " (Homing switch debounce delay)",
        " (Homing switch pull-off distance)",
        " (Max. spindle speed)",
        " (Min. spindle speed)",
        " (Laser mode enable)",
        " (X-axis travel resolution)",
        " (Y-axis travel resolution)",
        " (Z-axis travel resolution)",
        " (X-axis max. rate)",
        " (Y-axis max. rate)",
        " (Z-axis max. rate)",
        " (X-axis max. acceleration)",
        " (Y-axis max. acceleration)",
        " (Z-axis max. acceleration)",
        " (X-axis max. travel)",
        " (Y-axis max. travel)",
        " (Z-axis max. travel)",
        " ",
    };
}

std::string Annote_reponse(std::string_view chunk,
                           const std::vector<std::string> &Liste_commentaires_grbl,
                           size_t &position) {
    std::string annotated;
    annotated.reserve(chunk.size() + 32);
    for (char c : chunk) {
        if (c == '\r') {
            // With position at 1, the first carriage return gets item 0. Position 0 inserts
            // nothing at the first return but still advances, so the next line gets item 0.
            if (position >= 1 && position <= Liste_commentaires_grbl.size())
                annotated += Liste_commentaires_grbl[position - 1];
            ++position;
        }
        annotated += c;
    }
    return annotated;
}

} // namespace tamvik
