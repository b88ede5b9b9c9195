// Qt's INI syntax as QSettings reads it (Qt 6): a file is first cut into sections, and a
// section is parsed only when a key is looked up in it. Names and texts are UTF-16, as
// Qt compares and orders them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamvik {

// Section name ("" for [General], else the name and a '/') -> its lines, unparsed; a
// section written twice holds both parts.
using Ini_sections = std::map<std::u16string, std::string>;

// Full key ("section/key") -> what QVariant::toString gives, nothing when the value does
// not convert to text (a list of variants, @Invalid(), @Rect(...), most @Variant(...)).
using Ini_keys = std::map<std::u16string, std::optional<std::u16string>>;

// Cuts the file into sections; false when a section header lacks its ']' (Qt's format
// error), the sections then holding what was cut.
bool Split_ini_sections(std::string_view data, Ini_sections &sections);

// Parses one section's lines into keys (a later key wins over an earlier one). Lines
// without '=' are skipped: Qt notes them only after it checked the file.
void Parse_ini_section(const std::u16string &section, std::string_view lines, Ini_keys &keys);

// The key with doubled, leading and trailing '/' removed, as QSettings looks keys up.
std::u16string Normalized_key(std::u16string_view key);

} // namespace tamvik
