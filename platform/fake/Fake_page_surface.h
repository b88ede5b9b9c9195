// A page writer that keeps every page's drawing calls instead of a file, so tests can
// check what each page of the printed roll shows.
#pragma once

#include "platform/Page_surface.h"

#include <string>
#include <vector>

namespace tamvik {

struct Fake_page_surface : Page_surface {
    struct Line_call {
        double X1, Y1, X2, Y2, Width;
        Colour Paint;
        Line_style Style;
    };
    struct Rectangle_call {
        double X1, Y1, X2, Y2;
        Colour Paint;
    };
    struct Text_call {
        double X, Y, Points;
        std::string Text;
    };
    std::vector<Line_call> Lines;
    std::vector<Rectangle_call> Rectangles;
    std::vector<Text_call> Texts;

    void Line(double x1, double y1, double x2, double y2, double width, Colour colour,
              Line_style style) override {
        Lines.push_back({x1, y1, x2, y2, width, colour, style});
    }
    void Filled_rectangle(double x1, double y1, double x2, double y2, Colour colour) override {
        Rectangles.push_back({x1, y1, x2, y2, colour});
    }
    void Text(double x, double y, double points, std::string_view text) override {
        Texts.push_back({x, y, points, std::string(text)});
    }
};

struct Fake_page_writer : Page_writer {
    std::vector<Fake_page_surface> Pages;
    double Width = 0, Height = 0;
    std::string Path;
    std::string Failure; // when set, Write fails with this message after painting

    bool Write(const std::string &path, double width, double height, int pages,
               const std::function<void(int, Page_surface &)> &paint,
               std::string &message) override {
        Path = path;
        Width = width;
        Height = height;
        Pages.assign(static_cast<std::size_t>(pages), {});
        for (int i = 0; i < pages; ++i)
            paint(i, Pages[static_cast<std::size_t>(i)]);
        message = Failure;
        return Failure.empty();
    }
};

} // namespace tamvik
