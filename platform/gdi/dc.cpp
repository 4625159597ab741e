#include "platform/gdi/dc.h"

#include "platform/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/int_math.h"

namespace platform {

namespace gdi {

namespace {
// A coordinate scaled by viewport / window extent; a zero extent leaves it.
int Scale(int v, int num, int den) { return den == 0 ? v : MulDiv(v, num, den); }
}  // namespace

Point32 DeviceContext::toDevice(int x, int y) const {
    if (mapMode == MM_TEXT) {
        return Point32{x - windowOrg.x + viewportOrg.x, y - windowOrg.y + viewportOrg.y};
    }
    return Point32{Scale(x - windowOrg.x, viewportExt.x, windowExt.x) + viewportOrg.x,
                   Scale(y - windowOrg.y, viewportExt.y, windowExt.y) + viewportOrg.y};
}

Point32 DeviceContext::toDeviceExtent(int w, int h) const {
    if (mapMode == MM_TEXT) return Point32{w, h};
    return Point32{Scale(w, viewportExt.x, windowExt.x), Scale(h, viewportExt.y, windowExt.y)};
}

int DeviceContext::toDeviceWidth(int w) const {
    if (mapMode == MM_TEXT) return w;
    return std::abs(Scale(w, viewportExt.x, windowExt.x));
}

}  // namespace gdi

DcTable::DcTable(HandleAllocator& handles, GdiObjectTable& objects)
    : handles_(handles), objects_(objects) {}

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
