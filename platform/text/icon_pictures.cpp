#include "platform/text/icon_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::text {

namespace {

using gdi::Pixel;

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kYellow = 0xFFFF00;
constexpr Pixel kBlue = 0x0000FF;
constexpr Pixel kNavy = 0x000080;

// A picture is a function of a point in the 32-unit icon square (y down):
// its colour there, or nothing where the icon is transparent. Each pixel
// takes the value at its centre, which keeps the edges hard as on the old
// 16-colour desktop.
using Shader = std::function<std::optional<Pixel>(double u, double v)>;

double Distance(double u, double v, double cx, double cy) { return std::hypot(u - cx, v - cy); }

double SegmentDistance(double u, double v, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((u - ax) * dx + (v - ay) * dy) / len2, 0.0, 1.0) : 0;
    return Distance(u, v, ax + t * dx, ay + t * dy);
}

// A disc of radius 15 round the middle with a black rim; `inside` paints
// the rest (and may leave it to the disc's fill).
Shader Disc(Pixel fill, std::function<std::optional<Pixel>(double, double)> inside) {
    return [fill, inside](double u, double v) -> std::optional<Pixel> {
        const double d = Distance(u, v, 16, 16);
        if (d > 15) return std::nullopt;
        if (d > 13.7) return kBlack;
        if (auto p = inside(u, v)) return p;
        return fill;
    };
}

std::optional<Pixel> HandCross(double u, double v) {
    if (SegmentDistance(u, v, 10.5, 10.5, 21.5, 21.5) < 2.2 || SegmentDistance(u, v, 21.5, 10.5, 10.5, 21.5) < 2.2)
        return kWhite;
    return std::nullopt;
}

std::optional<Pixel> InfoMark(double u, double v) {
    if (Distance(u, v, 16, 9.5) < 2.2 || SegmentDistance(u, v, 16, 14, 16, 23) < 1.8 ||
        (v >= 22 && v < 24.5 && u >= 12.5 && u < 19.5))
        return kWhite;
    return std::nullopt;
}

std::optional<Pixel> QuestionMark(double u, double v) {
    // The hook: a ring round (16, 12) without its lower left quarter, then
    // the stem and the dot.
    const double r = Distance(u, v, 16, 12);
    const bool lowerLeft = v > 12 && u < 16;
    if (!lowerLeft && r > 3.4 && r < 7.0) return kBlue;
    if (u >= 14.2 && u < 17.8 && v >= 15.5 && v < 21) return kBlue;
    if (Distance(u, v, 16, 25) < 2.1) return kBlue;
    return std::nullopt;
}

std::optional<Pixel> Exclamation(double u, double v) {
    // A triangle pointing up, its edges as signed distances (inside > 0).
    struct Edge {
        double ax, ay, bx, by;
    };
    static constexpr Edge kEdges[] = {{16, 1.5, 30.5, 29.5}, {30.5, 29.5, 1.5, 29.5}, {1.5, 29.5, 16, 1.5}};
    double inside = 1e9;
    for (const Edge& e : kEdges) {
        const double dx = e.bx - e.ax, dy = e.by - e.ay;
        const double len = std::hypot(dx, dy);
        // Clockwise on the screen (y down): inside is where this is positive.
        inside = std::min(inside, ((u - e.ax) * -dy + (v - e.ay) * dx) / len);
    }
    if (inside < 0 || v < 2.5) return std::nullopt;  // the tip cut flat
    if (inside < 1.4 || v < 3.5) return kBlack;
    if (SegmentDistance(u, v, 16, 11, 16, 19.5) < 1.8 || Distance(u, v, 16, 24.5) < 2.0) return kBlack;
    return kYellow;
}

std::optional<Pixel> Application(double u, double v) {
    if (u < 2 || u >= 30 || v < 4 || v >= 28) return std::nullopt;
    if (u < 3 || u >= 29 || v < 5 || v >= 27) return kBlack;
    if (v < 10) return kNavy;
    if (v < 11) return kBlack;
    return kWhite;
}

Shader ShaderOf(IconPicture picture) {
    switch (picture) {
    case IconPicture::Application:
        return Application;
    case IconPicture::Hand:
        return Disc(kRed, HandCross);
    case IconPicture::Question:
        return Disc(kWhite, QuestionMark);
    case IconPicture::Exclamation:
        return Exclamation;
    case IconPicture::Asterisk:
        return Disc(kBlue, InfoMark);
    }
    return Application;
}

}  // namespace

std::optional<IconPicture> StockIconPicture(int id) {
    switch (id) {
    case 32512:
        return IconPicture::Application;
    case 32513:
        return IconPicture::Hand;
    case 32514:
        return IconPicture::Question;
    case 32515:
        return IconPicture::Exclamation;
    case 32516:
        return IconPicture::Asterisk;
    default:
        return std::nullopt;
    }
}

IconImage MakeIcon(IconPicture picture, int scale) {
    scale = std::max(scale, 1);
    const int size = kIconSize * scale;
    IconImage icon{gdi::Surface(size, size, 0), std::vector<uint8_t>(size * size, 0), scale};
    const Shader shade = ShaderOf(picture);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (auto p = shade((x + 0.5) / scale, (y + 0.5) / scale)) {
                icon.pixels.set(x, y, *p);
                icon.mask[static_cast<size_t>(y) * size + x] = 1;
            }
    return icon;
}

void DrawIcon(gdi::Canvas& canvas, const IconImage& icon, int x, int y) {
    const gdi::Box area = Intersect(gdi::Box{x, y, x + icon.size(), y + icon.size()}, canvas.clip());
    if (area.empty()) return;
    for (int py = area.top; py < area.bottom; ++py) {
        gdi::Pixel* row = canvas.surface().row(py);
        for (int px = area.left; px < area.right; ++px)
            if (icon.opaque(px - x, py - y)) row[px] = icon.pixels.at(px - x, py - y);
    }
    canvas.noteChanged(area);
}

gdi::Surface IconWithAlpha(const IconImage& icon) {
    gdi::Surface out(icon.size(), icon.size(), 0);
    for (int y = 0; y < icon.size(); ++y)
        for (int x = 0; x < icon.size(); ++x)
            if (icon.opaque(x, y)) out.set(x, y, icon.pixels.at(x, y) | 0xFF000000u);
    return out;
}

}  // namespace platform::text
