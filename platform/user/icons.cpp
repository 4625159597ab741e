// Icons: LoadIcon, DrawIcon and the icon picture of a static control.
#include "platform/user/icons.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/user.h"
#include "platform/user/access.h"
#include "platform/gdi/dc.h"
#include "platform/user/geometry.h"
#include "platform/user/window_canvas.h"

namespace platform {

HICON IconTable::handleFor(text::IconPicture picture) {
    for (const auto& [h, p] : icons_)
        if (p == picture) return h;
    HICON h = handles_.allocate();
    if (h) icons_[h] = picture;
    return h;
}

std::optional<text::IconPicture> IconTable::find(HICON icon) const {
    auto it = icons_.find(icon);
    if (it == icons_.end()) return std::nullopt;
    return it->second;
}

const text::IconImage& IconTable::image(text::IconPicture picture, int scale) {
    auto key = std::make_pair(static_cast<int>(picture), scale);
    auto it = images_.find(key);
    if (it == images_.end()) it = images_.emplace(key, text::MakeIcon(picture, scale)).first;
    return it->second;
}

void IconTable::reset() {
    for (const auto& [h, p] : icons_) handles_.release(h);
    icons_.clear();
}

namespace user {

void WindowCanvas::icon(HICON icon, int x, int y) {
    if (!canvas_) return;
    auto picture = Sys().icons().find(icon);
    if (!picture) return;
    const text::IconImage& image = Sys().icons().image(*picture, Scale());
    text::DrawIcon(*canvas_, image, area_.left + x, area_.top + y);
}

}  // namespace user
}  // namespace platform

// The module's own icon resource.
static constexpr UINT kModuleIconId = 100;

HICON LoadIcon(HINSTANCE instance, UINT id) {
    if (platform::TheDesktop().faults().shouldFail(platform::Fault::LoadIcon)) return 0;
    std::optional<platform::text::IconPicture> picture;
    if (instance == 0)
        picture = platform::text::StockIconPicture(id);
    else if (id == kModuleIconId)
        picture = platform::text::IconPicture::Velkaris;
    if (!picture) return 0;
    return platform::user::Sys().icons().handleFor(*picture);
}

BOOL DrawIcon(HDC dcHandle, SHORT x, SHORT y, HICON icon) {
    auto* dc = platform::TheDesktop().dcs().find(dcHandle);
    if (!dc || !dc->target.surface) return FALSE;
    auto picture = platform::user::Sys().icons().find(icon);
    if (!picture) return FALSE;
    const auto& image = platform::user::Sys().icons().image(*picture, platform::user::Scale());
    platform::gdi::Canvas canvas(*dc->target.surface, dc->target.clip);
    platform::gdi::Point32 p = dc->toDevice(x, y);
    platform::text::DrawIcon(canvas, image, p.x + dc->target.originX, p.y + dc->target.originY);
    if (dc->target.changed) dc->target.changed->add(canvas.changed());
    return TRUE;
}
