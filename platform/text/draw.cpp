#include "platform/text/draw.h"

#include <algorithm>

namespace platform::text {

namespace {

gdi::Pixel Blend(gdi::Pixel under, gdi::Pixel over, unsigned coverage) {
    if (coverage >= 255) return over;
    auto channel = [&](int shift) {
        const int u = static_cast<int>((under >> shift) & 0xFF);
        const int o = static_cast<int>((over >> shift) & 0xFF);
        return static_cast<gdi::Pixel>(u + ((o - u) * static_cast<int>(coverage) + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

void DrawGlyph(gdi::Canvas& canvas, const Glyph& g, int penX, int baseline, gdi::Pixel color) {
    const int left = penX + g.left;
    const int top = baseline - g.top;
    const gdi::Box area = Intersect(gdi::Box{left, top, left + g.width, top + g.height}, canvas.clip());
    if (area.empty()) return;
    gdi::Surface& surface = canvas.surface();
    for (int y = area.top; y < area.bottom; ++y) {
        gdi::Pixel* row = surface.row(y);
        for (int x = area.left; x < area.right; ++x) {
            const unsigned c = g.at(x - left, y - top);
            if (c) row[x] = Blend(row[x], color, c);
        }
    }
    canvas.noteChanged(area);
}

}  // namespace

UnderlinePlace PrefixUnderline(const Font& font) {
    const int scale = std::max(font.request().scale, 1);
    // One pixel (times the scale) below the baseline when the descent has
    // room for a gap, else right on it.
    const int gap = font.metrics().descent >= 2 * scale ? scale : 0;
    return UnderlinePlace{font.ascent() + gap, scale};
}

int DrawTextLine(gdi::Canvas& canvas, Font& font, int x, int y, std::string_view line, gdi::Pixel color,
                 const std::vector<int>& underlined) {
    const int baseline = y + font.ascent();
    int pen = x;
    for (char c : line) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(c));
        DrawGlyph(canvas, g, pen, baseline, color);
        pen += g.advance;
    }
    if (!underlined.empty()) {
        const UnderlinePlace place = PrefixUnderline(font);
        int cell = x;
        size_t next = 0;
        for (size_t i = 0; i < line.size() && next < underlined.size(); ++i) {
            const int advance = font.advance(static_cast<unsigned char>(line[i]));
            if (static_cast<int>(i) == underlined[next]) {
                for (int t = 0; t < place.thickness; ++t)
                    canvas.fillSpan(y + place.top + t, cell, cell + advance, color);
                ++next;
            }
            cell += advance;
        }
    }
    return pen - x;
}

void DrawTextLayout(gdi::Canvas& canvas, Font& font, const TextLayout& layout, int x, int y, gdi::Pixel color) {
    for (const TextLine& line : layout.lines)
        DrawTextLine(canvas, font, x + line.left, y + line.top, line.text, color, line.underlined);
}

void DrawTextLayout(gdi::Surface& surface, const gdi::Box& clip, Font& font, const TextLayout& layout, int x, int y,
                    gdi::Pixel color) {
    gdi::Canvas canvas(surface, clip);
    DrawTextLayout(canvas, font, layout, x, y, color);
}

}  // namespace platform::text
