// A surface that records every call in order, so tests can check what was drawn where.
#pragma once

#include "platform/Surface.h"

#include <vector>

namespace tamvik {

// Set_line_style adds no record of its own: it changes Style, which each later call copies into
// its entry. A dashed style set between two lines therefore shows only in the second.
struct Fake_surface : Surface {
    enum class Kind { Clear, Line, Filled_rectangle, Outlined_rectangle };
    struct Call {
        Kind What;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        Colour Paint;
        Line_style Style = Line_style::Solid;
    };

    explicit Fake_surface(int height = 400) : Surface_height(height) {}
    int Surface_height;
    Line_style Style = Line_style::Solid;
    std::vector<Call> Calls;

    // Clearing is one more entry; the calls before it stay in Calls. Its coordinates are zero
    // because it has no area.
    void Clear(Colour background) override {
        Calls.push_back({Kind::Clear, 0, 0, 0, 0, background, Style});
    }
    int Height() const override { return Surface_height; }
    void Set_line_style(Line_style style) override { Style = style; }
    void Line(double x1, double y1, double x2, double y2, Colour colour) override {
        Calls.push_back({Kind::Line, x1, y1, x2, y2, colour, Style});
    }
    // Corners are kept as passed, neither sorted nor clipped to Surface_height.
    void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) override {
        Calls.push_back({Kind::Filled_rectangle, x1, y1, x2, y2, colour, Style});
    }
    void Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) override {
        Calls.push_back({Kind::Outlined_rectangle, x1, y1, x2, y2, colour, Style});
    }

    // Returns copies in drawing order, empty when there are none; after Clear, Line, Line, asking
    // for Line gives two.
    std::vector<Call> Of_kind(Kind kind) const {
        std::vector<Call> out;
        for (const Call &c : Calls)
            if (c.What == kind)
                out.push_back(c);
        return out;
    }
};

} // namespace tamvik
