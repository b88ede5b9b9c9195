// Text as Qt holds it (UTF-16 code units) and its conversions from and to UTF-8, with the
// replacements Qt makes, so that values read here compare equal to Qt's.
#pragma once

#include <string>
#include <string_view>

namespace tamvik {

// Decodes UTF-8 fed piece by piece, as Qt's stateful decoder does: a sequence cut between
// two pieces is completed by the next piece, a byte-order mark at the very start is
// dropped, each byte of a malformed sequence becomes U+FFFD, and an unfinished sequence
// left at the end is dropped.
class Utf8_stream_decoder {
  public:
    void Feed(std::string_view bytes, std::u16string &out);

  private:
    void Emit(char32_t code_point, std::u16string &out);
    std::string Pending_;
    bool Started_ = false;
};

// One whole text decoded as QString::fromUtf8 does (an unfinished sequence at the end is
// malformed, not dropped).
std::u16string From_utf8(std::string_view bytes);

// UTF-8 as QString::toUtf8 gives it: a lone surrogate becomes '?'.
std::string To_utf8(std::u16string_view text);

} // namespace tamvik
