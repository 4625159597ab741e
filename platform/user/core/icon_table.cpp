// Icons: LoadIcon, DrawIcon and the icon picture of a static control.
#include "platform/user/core/icon_table.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/registered_resources.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_core.h"

namespace platform {

// A scale below 1 is taken as 1, which keeps the divisions below valid and the picture from being
// empty.
text::IconImage IconImageFrom(const ICONRESOURCE& icon, int scale) {
    scale = std::max(scale, 1);
    const int size = ICON_RESOURCE_SIZE * scale;
    text::IconImage image{gdi::Surface(size, size, 0), std::vector<uint8_t>(static_cast<size_t>(size) * size, 0),
                          scale};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each target pixel is traced back to its source pixel. At scale 2 the pixel x = 5, y
            // = 3 comes from column 2 of row 1, which is bit ICON_RESOURCE_SIZE + 2.
            const int bit = (y / scale) * ICON_RESOURCE_SIZE + x / scale;
            // The highest bit of a byte is the leftmost pixel: bit 10 is tested in byte 1 with
            // 0x20.
            if (icon.mask[bit / 8] & (0x80 >> (bit % 8))) continue;  // shows through
            const BYTE pair = icon.pixels[bit / 2];
            // Two pixels share a byte, the even one in the high half: 0x3A gives color 3, then
            // color 10.
            const int index = bit % 2 ? pair & 0x0F : pair >> 4;
            image.pixels.set(x, y, gdi::PixelFromColorref(icon.colors[index]));
            // The sense is the reverse of the resource's mask: here 1 means painted.
            image.mask[static_cast<size_t>(y) * size + x] = 1;
        }
    return image;
}

HICON IconTable::handleFor(IconSource source) {
    // Icons of the module are equal when their addresses are, not when their pixels match.
    for (const auto& [h, s] : icons_)
        if (s == source) return h;
    HICON h = handles_.allocate();
    // When no handle is left, nothing is stored and the caller gets 0.
    if (h) icons_[h] = source;
    return h;
}

const text::IconImage* IconTable::image(HICON icon, int scale) {
    auto source = icons_.find(icon);
    if (source == icons_.end()) return nullptr;
    // The scale is part of the key, so pictures made for another scale stay usable beside the new
    // one.
    const auto key = std::make_pair(icon, scale);
    auto it = images_.find(key);
    if (it == images_.end()) {
        const IconSource& s = source->second;
        text::IconImage made = std::holds_alternative<text::IconPicture>(s)
                                   ? text::MakeIcon(std::get<text::IconPicture>(s), scale)
                                   : IconImageFrom(*std::get<const ICONRESOURCE*>(s), scale);
        it = images_.emplace(key, std::move(made)).first;
    }
    // Entries of a std::map do not move when others are added, so the pointer holds until reset.
    return &it->second;
}

void IconTable::reset() {
    // The handles go back to the allocator first, since the map is the only list of them here.
    for (const auto& [h, s] : icons_) handles_.release(h);
    icons_.clear();
    images_.clear();
}

namespace user {

void WindowCanvas::icon(HICON icon, int x, int y) {
    if (!canvas_) return;
    if (const text::IconImage* image = core_.icons().image(icon, Scale(core_)))
        text::DrawIcon(*canvas_, *image, area_.left + x, area_.top + y);
}

HICON LoadIcon(WindowCore& core, HINSTANCE instance, UINT id) {
    if (core.faults().shouldFail(Fault::LoadIcon)) return 0;
    std::optional<IconSource> source;
    // Instance 0 asks for a stock picture; any other instance searches the registered icons,
    // whatever its value.
    if (instance == 0) {
        if (auto picture = text::StockIconPicture(id)) source = *picture;
    } else if (const ICONRESOURCE* icon = core.resources().findIcon(id)) {
        source = icon;
    }
    if (!source) return 0;
    return core.icons().handleFor(*source);
}

BOOL DrawIcon(WindowCore& core, HDC dcHandle, SHORT x, SHORT y, HICON icon) {
    auto* dc = core.dcs().find(dcHandle);
    // A device context without a surface has nothing to draw on.
    if (!dc || !dc->target.surface) return FALSE;
    const auto* image = core.icons().image(icon, Scale(core));
    if (!image) return FALSE;
    gdi::Canvas canvas(*dc->target.surface, dc->target.clip);
    // The point goes from the context's logical units to device pixels, and then by the target's
    // origin to its place on the surface.
    gdi::Point32 p = dc->toDevice(x, y);
    text::DrawIcon(canvas, *image, p.x + dc->target.originX, p.y + dc->target.originY);
    // What was really drawn is added to the target's changed area, when it keeps one.
    if (dc->target.changed) dc->target.changed->add(canvas.changed());
    return TRUE;
}

}  // namespace user
}  // namespace platform
