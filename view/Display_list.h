// The recording of one strip picture: the primitives drawn on it, kept in drawing order,
// so the window paints only those that meet the visible part instead of holding a bitmap.
#pragma once

#include "platform/Surface.h"

#include <cstdint>
#include <vector>

namespace tamvik {

enum class Primitive_kind : uint8_t { Line, Filled_rectangle, Outlined_rectangle };

struct Primitive {
    float X1, Y1, X2, Y2;
    Colour Paint;
    Primitive_kind Kind;
    Line_style Style;
    friend bool operator==(const Primitive &, const Primitive &) = default;
};

// A Surface of fixed size that records what is drawn on it. What lies wholly outside the
// surface is dropped (a picture clips it), and a line drawn again over itself is kept once,
// at its latest place in the order, which paints the same pixels.
class Display_list final : public Surface {
  public:
    Display_list(int width, int height) : Width_(width), Height_(height) {}

    void Clear(Colour background) override;
    int Height() const override { return Height_; }
    int Width() const { return Width_; }
    void Set_line_style(Line_style style) override { Style = style; }
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) override;
    void Outlined_rectangle(double x1, double y1, double x2, double y2, Colour colour) override;

    Colour Background() const { return Background_; }
    const std::vector<Primitive> &Items() const { return Items_; }
    // Right end of what was drawn (0 when nothing), at most the width: the drawn extent.
    double Extent() const { return Extent_; }

    // Paints onto `target` the primitives that meet the range [x0, x1) of this surface,
    // clipped to it and shifted right by `dx`. Called by the window and band painting.
    void Replay(Surface &target, double x0, double x1, double dx) const;

  private:
    void Record(Primitive p);
    void Build_index() const;

    int Width_;
    int Height_;
    Colour Background_;
    Line_style Style = Line_style::Solid;
    std::vector<Primitive> Items_;
    double Extent_ = 0.0;
    // Index of the items by horizontal bucket, built at the first replay after a change.
    mutable std::vector<std::vector<uint32_t>> Buckets;
    mutable bool Indexed = false;
};

} // namespace tamvik
