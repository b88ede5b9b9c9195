// The explanations shown after each line of Grbl's "$$" settings listing, matched to
// the reply lines by position only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// Fills the list with the 35 explanations in Grbl 1.1's "$$" order, the last one (a
// single blank) for the closing "ok". Called once at start-up.
void Remplit_commentaires(std::vector<std::string> &Liste_commentaires_grbl);

// Copies the chunk and inserts, before each carriage return, the item at `position`
// (1-based, then advanced); positions beyond the list insert nothing. The console.
std::string Annotate_reply(std::string_view chunk,
                           const std::vector<std::string> &Liste_commentaires_grbl,
                           size_t &position);

} // namespace tamvik
