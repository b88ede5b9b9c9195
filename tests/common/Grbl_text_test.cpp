// The bytes Grbl acts on inside a line become plain ASCII; everything else stays.
#include "common/Grbl_text.h"

#include <gtest/gtest.h>

using namespace tamvik;

TEST(Without_realtime, accents_drop_and_every_other_real_time_byte_becomes_an_underscore) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"\xC3\x84rger.mid", "Arger.mid"}, // 0x84 would open the safety door
        {"d\xC3\xA9j\xC3\xA0 vu \xC5\x81\xC3\xB3\x64\xC5\xBA", "deja vu Lodz"},
        {"Stop! ~Tilde? \x18", "Stop_ _Tilde_ _"},
        {"don\xE2\x80\x99t \xE2\x80\x93 go", "don_t _ go"}, // typographic apostrophe and dash
        {"\xC3\x86sop \xC3\x9F", "_sop _"},                 // letters that are not accented
        {"Latin-1 \xE9t\xE9", "Latin-1 _t_"},               // not UTF-8: each byte stands alone
        {"G0 X13.2 Y60 ;(plain) #$%&*+,-./:<=>@[]^_`{|}",
         "G0 X13.2 Y60 ;(plain) #$%&*+,-./:<=>@[]^_`{|}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Without_realtime(c.in), c.out) << c.in;
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Is_realtime_byte(static_cast<unsigned char>(b)),
                  b == '!' || b == '~' || b == '?' || b == 0x18 || b >= 0x80)
            << b;
}
