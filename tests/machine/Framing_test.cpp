// Framing: the rectangle the roll's moves cover, traced with the tool off or at a low laser
// power, after the roll's own homing and origin, and back to where the head started.
#include "machine/Framing.h"

#include <gtest/gtest.h>

using namespace tamvik;

namespace {

const std::vector<std::string> Roll = {";Laser gcode of the file : song.mid",
                                       "$HX ;X origin search",
                                       "G92 X5 Y0 Z-1 ;Homing position at 5 mm from X origin",
                                       "M3 S1000 ;Laser power 1000. M3 = constant power",
                                       "G0 X25.8 Y60",
                                       "G1 X28.8 F800",
                                       "G1 Y66 F800",
                                       "G0 X12 Y72",
                                       "G1 X15 F800",
                                       "G1 Y140 F800",
                                       "G0 M5 S0"};

} // namespace

TEST(Framing, traces_the_rolls_rectangle_after_its_header_and_comes_back) {
    const std::vector<std::string> off = Framing_lines(Roll, std::nullopt, 800);
    EXPECT_EQ(off, (std::vector<std::string>{"$HX ;X origin search",
                                             "G92 X5 Y0 Z-1 ;Homing position at 5 mm from X origin",
                                             "G0 X12 Y60", "G0 X28.8 Y60", "G0 X28.8 Y140",
                                             "G0 X12 Y140", "G0 X12 Y60", "G0 X5 Y0 M5 S0"}));
    const std::vector<std::string> low = Framing_lines(Roll, 20, 600);
    EXPECT_EQ(
        std::vector<std::string>(low.begin() + 2, low.end()),
        (std::vector<std::string>{"G0 X12 Y60", "M3 S20", "G1 X28.8 Y60 F600", "G1 X28.8 Y140",
                                  "G1 X12 Y140", "G1 X12 Y60", "G0 X5 Y0 M5 S0"}));
    // Never the roll's own power: only the low one asked for.
    for (const auto &lines : {off, low})
        for (const std::string &line : lines)
            EXPECT_FALSE(line.starts_with("M3 S1000")) << line;
    EXPECT_TRUE(Framing_lines({"$HX", "G92 X5 Y0 Z-1", "G0 M5 S0"}, std::nullopt, 800).empty())
        << "no move";
}
