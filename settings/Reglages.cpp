/*
 * Sorts machine type texts by comparing them with the known words, whatever their case.
 */
#include "settings/Reglages.h"

#include "common/Text_case.h"

namespace tamvik {

bool Type_machine_laser(std::string_view text) {
    return Same_ignoring_case(text, "Laser");
}

bool Known_machine_type(std::string_view text) {
    return Same_ignoring_case(text, "Laser") || Same_ignoring_case(text, "Punch");
}

} // namespace tamvik
