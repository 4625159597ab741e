// The desktop's stock icons, drawn by our code as 32 x 32 pictures with a
// transparency mask, at 1 or a whole multiple; and drawing an icon.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::text {

inline constexpr int kIconSize = 32;

enum class IconPicture {
    Application,  // a plain window
    Hand,         // stop: a red disc with a white cross
    Question,     // a blue question mark on a white disc
    Exclamation,  // a black "!" on a yellow triangle
    Asterisk,     // information: a white "i" on a blue disc
};

// The stock picture of a LoadIcon id without instance: IDI_APPLICATION
// (32512), IDI_HAND (32513), IDI_QUESTION (32514), IDI_EXCLAMATION (32515),
// IDI_ASTERISK (32516); nothing for other ids.
std::optional<IconPicture> StockIconPicture(int id);

struct IconImage {
    gdi::Surface pixels;        // kIconSize * scale square
    std::vector<uint8_t> mask;  // 1 where the icon is opaque, row by row
    int scale = 1;

    int size() const { return pixels.width(); }
    bool opaque(int x, int y) const { return mask[static_cast<size_t>(y) * size() + x] != 0; }
};

// The picture at kIconSize * scale pixels square (scale 1 or more), drawn
// afresh at that size, not enlarged.
IconImage MakeIcon(IconPicture picture, int scale = 1);

// The icon's opaque pixels with its top-left corner at (x, y); clipped.
void DrawIcon(gdi::Canvas& canvas, const IconImage& icon, int x, int y);

// The icon with its mask as alpha, for the desktop: 0xFF000000 with the
// colour where it is opaque, 0 where it lets through.
gdi::Surface IconWithAlpha(const IconImage& icon);

}  // namespace platform::text
