#include "platform/host/builtin_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/image_file.h"

namespace platform {

namespace {

using gdi::Pixel;

constexpr Pixel Rgb(int r, int g, int b) {
    return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}

int Lerp(int a, int b, int num, int den) { return den == 0 ? a : a + (b - a) * num / den; }

Pixel Blend(Pixel a, Pixel b, int num, int den) {
    return Rgb(Lerp(static_cast<int>(a >> 16 & 0xFF), static_cast<int>(b >> 16 & 0xFF), num, den),
               Lerp(static_cast<int>(a >> 8 & 0xFF), static_cast<int>(b >> 8 & 0xFF), num, den),
               Lerp(static_cast<int>(a & 0xFF), static_cast<int>(b & 0xFF), num, den));
}

// A sky from deep blue to orange, with a green hill band at the bottom.
void PaintBackground(gdi::Surface& s) {
    const int w = s.width();
    const int h = s.height();
    for (int y = 0; y < h; ++y) {
        Pixel* row = s.row(y);
        const Pixel left = Blend(Rgb(20, 40, 140), Rgb(250, 150, 60), y, h);
        const Pixel right = Blend(Rgb(90, 20, 120), Rgb(250, 210, 90), y, h);
        for (int x = 0; x < w; ++x) row[x] = Blend(left, right, x, w);
    }
    for (int x = 0; x < w; ++x) {
        const double phase = 6.2831853 * x / std::max(1, w);
        const int top = static_cast<int>(h * (0.78 + 0.06 * std::sin(phase * 1.5)));
        for (int y = std::max(0, top); y < h; ++y)
            s.row(y)[x] = Blend(Rgb(40, 150, 60), Rgb(10, 70, 30), y - top, std::max(1, h - top));
    }
}

void FillDisc(gdi::Surface& s, int cx, int cy, int r, Pixel inner, Pixel outer) {
    for (int y = std::max(0, cy - r); y < std::min(s.height(), cy + r + 1); ++y)
        for (int x = std::max(0, cx - r); x < std::min(s.width(), cx + r + 1); ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 <= r * r) s.set(x, y, Blend(inner, outer, static_cast<int>(std::sqrt(d2)), std::max(1, r)));
        }
}

void FillBox(gdi::Surface& s, int l, int t, int r, int b, Pixel p) {
    for (int y = std::max(0, t); y < std::min(s.height(), b); ++y)
        for (int x = std::max(0, l); x < std::min(s.width(), r); ++x) s.set(x, y, p);
}

// A column of desktop icons: framed squares with a coloured face.
void PaintIcons(gdi::Surface& s, int unit) {
    static constexpr Pixel faces[] = {Rgb(230, 60, 60), Rgb(60, 200, 230), Rgb(240, 220, 50), Rgb(170, 90, 220),
                                      Rgb(250, 250, 250)};
    const int size = 4 * unit;
    for (int i = 0; i < 5; ++i) {
        const int l = 2 * unit;
        const int t = 2 * unit + i * (size + 3 * unit);
        FillBox(s, l - 2, t - 2, l + size + 2, t + size + 2, Rgb(0, 0, 0));
        FillBox(s, l, t, l + size, t + size, faces[i]);
        FillBox(s, l + unit, t + unit, l + size - unit, t + size - unit, Blend(faces[i], 0, 1, 3));
        FillBox(s, l - unit / 2, t + size + unit, l + size + unit / 2, t + size + unit + unit / 2, Rgb(255, 255, 255));
    }
}

// A window with a title bar, a frame and diagonal stripes in its client area.
void PaintWindow(gdi::Surface& s, int l, int t, int w, int h, int unit) {
    FillBox(s, l + unit / 2, t + unit / 2, l + w + unit / 2, t + h + unit / 2, Rgb(30, 30, 30));
    FillBox(s, l, t, l + w, t + h, Rgb(192, 192, 192));
    FillBox(s, l + 3, t + 3, l + w - 3, t + 3 + 2 * unit, Rgb(0, 0, 128));
    for (int y = t + 4 + 2 * unit; y < std::min(s.height(), t + h - 3); ++y)
        for (int x = l + 3; x < std::min(s.width(), l + w - 3); ++x)
            if (x >= 0 && y >= 0)
                s.set(x, y, ((x + y) / std::max(1, unit)) % 2 ? Rgb(255, 255, 255) : Rgb(0, 128, 128));
}

}  // namespace

gdi::Surface BuiltInDesktopPicture(int width, int height) {
    gdi::Surface s(std::max(0, width), std::max(0, height));
    if (s.width() == 0 || s.height() == 0) return s;
    const int unit = std::max(2, std::min(s.width(), s.height()) / 60);
    PaintBackground(s);
    FillDisc(s, s.width() * 3 / 4, s.height() / 4, std::min(s.width(), s.height()) / 8, Rgb(255, 250, 200),
             Rgb(255, 170, 30));
    PaintIcons(s, unit);
    PaintWindow(s, s.width() / 4, s.height() / 3, s.width() / 3, s.height() / 3, unit);
    FillDisc(s, s.width() * 5 / 8, s.height() * 2 / 3, s.height() / 7, Rgb(120, 255, 255), Rgb(200, 0, 160));
    return s;
}

gdi::Surface FitPicture(gdi::Surface picture, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (picture.width() == width && picture.height() == height) return picture;
    gdi::Surface out(width, height);
    if (picture.width() == 0 || picture.height() == 0 || width == 0 || height == 0) return out;

    // The part of the picture that is shown: the largest centred piece with
    // the screen's proportions.
    const int64_t pw = picture.width();
    const int64_t ph = picture.height();
    int64_t cw = pw;
    int64_t ch = ph;
    if (pw * height > ph * width) cw = std::max<int64_t>(1, ph * width / height);
    else ch = std::max<int64_t>(1, pw * height / width);
    const int64_t x0 = (pw - cw) / 2;
    const int64_t y0 = (ph - ch) / 2;

    for (int y = 0; y < height; ++y) {
        const int64_t sy0 = y0 + y * ch / height;
        const int64_t sy1 = std::max(sy0 + 1, y0 + (y + 1) * ch / height);
        Pixel* row = out.row(y);
        for (int x = 0; x < width; ++x) {
            const int64_t sx0 = x0 + x * cw / width;
            const int64_t sx1 = std::max(sx0 + 1, x0 + (x + 1) * cw / width);
            uint64_t r = 0, g = 0, b = 0;
            for (int64_t sy = sy0; sy < sy1; ++sy) {
                const Pixel* src = picture.row(static_cast<int>(sy));
                for (int64_t sx = sx0; sx < sx1; ++sx) {
                    r += src[sx] >> 16 & 0xFF;
                    g += src[sx] >> 8 & 0xFF;
                    b += src[sx] & 0xFF;
                }
            }
            const uint64_t n = static_cast<uint64_t>((sy1 - sy0) * (sx1 - sx0));
            row[x] = Rgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                         static_cast<int>((b + n / 2) / n));
        }
    }
    return out;
}

std::optional<gdi::Surface> ReadDesktopPicture(const std::string& path, std::string& error) {
    std::string reason;
    auto picture = gdi::ReadImage(path, reason);
    if (!picture) error = "cannot read the desktop picture: " + reason;
    return picture;
}

}  // namespace platform
