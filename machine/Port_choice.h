// What a text typed into the port field names: a port number from 0 to 32, a device path,
// or nothing the link can use, with the reason for the user. The window and tamvik-cli.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

enum class Port_kind { Number, Device, Refused };

struct Port_choice {
    Port_kind Kind = Port_kind::Refused;
    std::string Text;    // the text without its surrounding blanks: the number or the path
    std::string Refusal; // why the text names no port (Port_kind::Refused)
};

// Reads the port field's text: digits give a port number from 0 to 32, an absolute path
// gives a device; anything else is refused.
Port_choice Choose_port(std::string_view text);

} // namespace tamvik
