// The system's metrics: the screen from the host, the frame sizes of the
// look, and the pen extension when one is installed.
#include "platform/host/host.h"
#include "platform/kernel/module_registry.h"
#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

// Sizes come from the host and the scale at each call, with nothing kept between calls, so a
// change of either shows in the next answer.
SHORT GetSystemMetrics(WindowCore& core, SHORT index) {
    auto& host = core.host();
    const int s = Scale(core);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return static_cast<SHORT>(host.screenWidth());
    case SM_CYSCREEN:
        return static_cast<SHORT>(host.screenHeight());
    case SM_CYFULLSCREEN:
        return static_cast<SHORT>(host.screenHeight() - look::kCaption * s);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return static_cast<SHORT>(17 * s);
    case SM_CYCAPTION:
        // One scaled pixel more than the caption of the look. SM_CYFULLSCREEN takes off only
        // kCaption * s, so the two metrics together come to s more than the screen height.
        return static_cast<SHORT>(look::kCaption * s + s);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return static_cast<SHORT>(look::kBorder * s);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        return static_cast<SHORT>(look::kDialogFrame * s);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        // At scale 2 an icon or cursor is reported as 64 pixels; the double-click distance below
        // stays 4 at any scale.
        return static_cast<SHORT>(32 * s);
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_PENWINDOWS:
        // The registry's value is handed on as a SHORT, not reduced to 0 or 1.
        return static_cast<SHORT>(core.modules().penExtension());
    default:
        // An index without a case gives 0, which a caller cannot tell from a metric that is 0.
        return 0;
    }
}

}  // namespace platform::user
