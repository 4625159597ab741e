// Laying out code page 1252 text as the desktop's DrawText does for dialog
// controls: "&" prefixes, line breaks, word wrap to a width, alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font.h"

namespace platform::text {

// Text with its "&" prefixes taken out: "&K" shows K underlined, "&&" shows
// one "&", a lone "&" at the end shows nothing.
struct PrefixedText {
    std::string text;
    std::vector<int> underlined;  // indices into text, ascending
    // The first underlined character, the Alt+letter key; 0 when none.
    char accelerator = 0;
};
PrefixedText StripPrefixes(std::string_view text);

enum class Align { Left, Center, Right };

struct LayoutOptions {
    // Word wrap to this width in pixels: lines break at spaces, and a word
    // longer than a line breaks between characters. 0 means no wrapping.
    int wrapWidth = 0;
    bool prefixes = true;  // handle "&" as above
    // Lines are placed in a box this wide (the wrap width when 0).
    int boxWidth = 0;
    Align align = Align::Left;
};

struct TextLine {
    std::string text;             // code page 1252, prefixes taken out
    std::vector<int> underlined;  // indices into text
    int left = 0;                 // from the layout's left edge, after alignment
    int top = 0;                  // from the layout's top
    int width = 0;                // in pixels
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;       // of the widest line
    int height = 0;      // lines times the line height
    int lineHeight = 0;  // the font's height
    char accelerator = 0;
};

// Lines end at "\n", "\r\n" or "\r"; an empty line is kept as a line. Spaces
// at a wrap are dropped; spaces the text begins with are kept.
TextLayout LayoutText(Font& font, std::string_view text, const LayoutOptions& options = {});

// The x position of each character boundary of one line, from 0 before the
// first character to the line's width after the last: text.size() + 1
// values, for carets and selections.
std::vector<int> CharBoundaries(Font& font, std::string_view line);

// The index of the boundary nearest to x (0 .. boundaries.size() - 1).
int NearestBoundary(const std::vector<int>& boundaries, int x);

}  // namespace platform::text
