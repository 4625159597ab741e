/*
 * Reads the Xft.dpi resource by parsing the display's resource string into a temporary Xrm
 * database.
 */
#include "platform/host/x11/x11_resource_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::x11 {

std::optional<float> DpiFromResources(const char* resources) {
    if (!resources || !*resources) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return std::nullopt;
    std::optional<float> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // Copied with its length bounded by the value's size, so strtof gets a terminated string.
        const std::string text(value.addr, strnlen(value.addr, value.size));
        char* end = nullptr;
        const float read = std::strtof(text.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        // The whole value must be a number, trailing blanks aside: "96 " passes, "96dpi" does not.
        if (end != text.c_str() && end && *end == '\0' && std::isfinite(read) && read > 0) dpi = read;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<float> ResourceDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    // The string belongs to the display, so it is parsed before the connection closes.
    const std::optional<float> dpi = DpiFromResources(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

}  // namespace platform::x11
