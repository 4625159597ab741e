// Drawing laid-out text on a surface: glyphs in one colour, blended by their
// coverage onto what is there, with prefix underlines; clipped to the canvas.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace platform::text {

// One line with its cell's top-left corner at (x, y): the baseline is
// font.ascent() below y. Characters whose indices are in `underlined`
// (ascending) get the prefix underline. Returns the width drawn over.
int DrawTextLine(gdi::Canvas& canvas, Font& font, int x, int y, std::string_view line, gdi::Pixel color,
                 const std::vector<int>& underlined = {});

// Every line of a layout, the layout's top-left corner at (x, y).
void DrawTextLayout(gdi::Canvas& canvas, Font& font, const TextLayout& layout, int x, int y, gdi::Pixel color);

// The same on a surface, clipped to a box.
void DrawTextLayout(gdi::Surface& surface, const gdi::Box& clip, Font& font, const TextLayout& layout, int x, int y,
                    gdi::Pixel color);

// The prefix underline of a character cell: its rows, relative to the top of
// the line, and its thickness.
struct UnderlinePlace {
    int top = 0;
    int thickness = 1;
};
UnderlinePlace PrefixUnderline(const Font& font);

}  // namespace platform::text
