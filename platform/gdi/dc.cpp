#include "platform/gdi/dc.h"

#include <cmath>

#include "platform/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/int_math.h"

namespace platform {

namespace gdi {

namespace {
// v * num / den rounded to the nearest integer, halves upward, as the
// reference maps coordinates.
int Scale(int v, int num, int den) {
    if (den == 0) return v;
    long long p = static_cast<long long>(v) * num;
    long long d = den;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    long long twice = 2 * p + d;
    long long q = twice / (2 * d);
    if (twice % (2 * d) < 0) --q;
    return static_cast<int>(q);
}
// One axis of a scaling mode, as the reference maps it: the scale and the
// offset are kept as single-precision numbers, the point is mapped with
// them in double precision and rounded half upward. A point that falls on
// a half in exact arithmetic may so land on either side of it.
int MapAxis(int v, int viewportOrg, int viewportExt, int windowOrg, int windowExt) {
    const float scale = static_cast<float>(static_cast<double>(viewportExt) / windowExt);
    const float offset = static_cast<float>(viewportOrg - static_cast<double>(scale) * windowOrg);
    return static_cast<int>(std::floor(v * static_cast<double>(scale) + offset + 0.5));
}
}  // namespace

SHORT DeviceContext::setMapMode(SHORT mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const SHORT previous = mapMode;
    mapMode = mode;
    if (mode == MM_TEXT) viewportExt = windowExt = Point32{1, 1};
    return previous;
}

bool DeviceContext::setExtent(Point32 DeviceContext::*extent, int x, int y) {
    if (x == 0 || y == 0) return false;
    if (mapMode == MM_ISOTROPIC || mapMode == MM_ANISOTROPIC) this->*extent = Point32{x, y};
    return true;
}

Point32 DeviceContext::toDevice(int x, int y) const {
    if (mapMode == MM_TEXT) {
        return Point32{x - windowOrg.x + viewportOrg.x, y - windowOrg.y + viewportOrg.y};
    }
    return Point32{MapAxis(x, viewportOrg.x, viewportExt.x, windowOrg.x, windowExt.x),
                   MapAxis(y, viewportOrg.y, viewportExt.y, windowOrg.y, windowExt.y)};
}

Point32 DeviceContext::toDeviceExtent(int w, int h) const {
    if (mapMode == MM_TEXT) return Point32{w, h};
    return Point32{Scale(w, viewportExt.x, windowExt.x), Scale(h, viewportExt.y, windowExt.y)};
}

int DeviceContext::toDeviceWidth(int w) const {
    if (mapMode == MM_TEXT) return w;
    // The distance between the mapped points (0, 0) and (w, 0), as the
    // reference measures a pen: along x only, each end rounded on its own.
    return std::abs(toDevice(w, 0).x - toDevice(0, 0).x);
}

}  // namespace gdi

DcTable::DcTable(HandleAllocator& handles, GdiObjectTable& objects) : handles_(handles), objects_(objects) {}

HDC DcTable::open(const gdi::DrawTarget& target) {
    HDC h = handles_.allocate();
    if (h == 0) return 0;
    gdi::DeviceContext dc;
    dc.target = target;
    dc.pen = objects_.stock(BLACK_PEN);
    dc.brush = objects_.stock(WHITE_BRUSH);
    if (auto* o = objects_.find(dc.pen)) ++o->selections;
    if (auto* o = objects_.find(dc.brush)) ++o->selections;
    dcs_[h] = dc;
    return h;
}

bool DcTable::close(HDC dc) {
    auto it = dcs_.find(dc);
    if (it == dcs_.end()) return false;
    if (auto* o = objects_.find(it->second.pen)) --o->selections;
    if (auto* o = objects_.find(it->second.brush)) --o->selections;
    dcs_.erase(it);
    handles_.release(dc);
    return true;
}

gdi::DeviceContext* DcTable::find(HDC dc) {
    auto it = dcs_.find(dc);
    return it == dcs_.end() ? nullptr : &it->second;
}

void DcTable::reset() {
    for (const auto& [h, dc] : dcs_) handles_.release(h);
    dcs_.clear();
}

}  // namespace platform
