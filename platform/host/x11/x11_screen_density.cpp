/*
 * Picks a density for the dialogs, asking the X resources first and RandR only when they give
 * none, and hands it with the environment's setting to DialogScaleFor.
 */
#include "platform/host/x11/x11_screen_density.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host/dialog_scale.h"
#include "platform/host/x11/x11_resource_dpi.h"

namespace platform::x11 {

namespace {

// The primary monitor's density across, else the first one's; nothing when
// RandR gives no size.
std::optional<float> MonitorDpi(Display* d) {
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5, so 1.4 is turned away.
    if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) || (major == 1 && minor < 5))
        return std::nullopt;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
    if (!monitors) return std::nullopt;
    const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
    for (int i = 0; i < count; ++i)
        if (monitors[i].primary) chosen = &monitors[i];
    std::optional<float> dpi;
    // A width of 0 mm means the size is unknown, and would divide by zero. 3840 pixels across 600
    // mm give 3840 * 25.4 / 600, about 163 dpi.
    if (chosen && chosen->mwidth > 0)
        dpi = static_cast<float>(chosen->width) * 25.4f / static_cast<float>(chosen->mwidth);
    XRRFreeMonitors(monitors);
    return dpi;
}

}  // namespace

int DialogScaleOf(Display* display) {
    std::optional<float> dpi = DpiFromResources(XResourceManagerString(display));
    if (!dpi) dpi = MonitorDpi(display);
    std::string warning;
    // A density of 0 stands for none found.
    const int scale = DialogScaleFor(dpi.value_or(0), std::getenv("VELKARIS_SCALE"), warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return scale;
}

}  // namespace platform::x11
