#include "platform/gdi/objects.h"

#include "platform/gdi.h"
#include "platform/kernel/handle_allocator.h"

namespace platform {

namespace gdi {

RasterPen ToRasterPen(const PenObject& pen) {
    return RasterPen{pen.style, pen.width, PixelFromColorref(pen.color & 0x00FFFFFF)};
}

RasterBrush ToRasterBrush(const BrushObject& brush) {
    RasterBrush raster;
    raster.style = static_cast<int>(brush.style);
    raster.hatch = brush.hatch;
    raster.color = PixelFromColorref(brush.color & 0x00FFFFFF);
    raster.background = kBackground;
    return raster;
}

}  // namespace gdi

GdiObjectTable::GdiObjectTable(HandleAllocator& handles) : handles_(handles) { makeStockObjects(); }

void GdiObjectTable::makeStockObjects() {
    struct StockEntry {
        int index;
        gdi::GdiObject object;
    };
    const StockEntry entries[] = {
        {WHITE_BRUSH, {gdi::BrushObject{BS_SOLID, RGB(255, 255, 255), 0}, true}},
        {LTGRAY_BRUSH, {gdi::BrushObject{BS_SOLID, RGB(192, 192, 192), 0}, true}},
        {GRAY_BRUSH, {gdi::BrushObject{BS_SOLID, RGB(128, 128, 128), 0}, true}},
        {DKGRAY_BRUSH, {gdi::BrushObject{BS_SOLID, RGB(64, 64, 64), 0}, true}},
        {BLACK_BRUSH, {gdi::BrushObject{BS_SOLID, RGB(0, 0, 0), 0}, true}},
        {NULL_BRUSH, {gdi::BrushObject{BS_NULL, 0, 0}, true}},
        {WHITE_PEN, {gdi::PenObject{PS_SOLID, 0, RGB(255, 255, 255)}, true}},
        {BLACK_PEN, {gdi::PenObject{PS_SOLID, 0, RGB(0, 0, 0)}, true}},
        {NULL_PEN, {gdi::PenObject{PS_NULL, 0, 0}, true}},
    };
    for (const auto& e : entries) stock_[e.index] = create(e.object);
}

HGDIOBJ GdiObjectTable::create(gdi::GdiObject object) {
    HGDIOBJ h = handles_.allocate();
    if (h == 0) return 0;
    objects_[h] = std::move(object);
    return h;
}

gdi::GdiObject* GdiObjectTable::find(HGDIOBJ handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

bool GdiObjectTable::isPen(HGDIOBJ handle) {
    auto* o = find(handle);
    return o && std::holds_alternative<gdi::PenObject>(o->data);
}

bool GdiObjectTable::isBrush(HGDIOBJ handle) {
    auto* o = find(handle);
    return o && std::holds_alternative<gdi::BrushObject>(o->data);
}

bool GdiObjectTable::remove(HGDIOBJ handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return false;
    if (it->second.stock) return true;
    if (it->second.selections > 0) return false;
    objects_.erase(it);
    handles_.release(handle);
    return true;
}

HGDIOBJ GdiObjectTable::stock(int index) const {
    auto it = stock_.find(index);
    return it == stock_.end() ? 0 : it->second;
}

size_t GdiObjectTable::liveCreated() const {
    size_t n = 0;
    for (const auto& [h, o] : objects_) n += o.stock ? 0 : 1;
    return n;
}

void GdiObjectTable::reset() {
    for (const auto& [h, o] : objects_) handles_.release(h);
    objects_.clear();
    stock_.clear();
    makeStockObjects();
}

}  // namespace platform
