#include "platform/desktop.h"
#include "platform/gdi/trace.h"
#include "platform/user.h"
#include "platform/user/cursor.h"

SHORT ShowCursor(BOOL show) {
    auto& desktop = platform::TheDesktop();
    if (desktop.trace().active()) desktop.trace().line(std::string("ShowCursor ") + (show ? "1" : "0"));
    return desktop.cursor().show(show != 0);
}
