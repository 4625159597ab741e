// Paints a drawing trace with our raster, as the reference replayer does
// with its GDI: every line's call on one device context of a surface.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

struct ReplayResult {
    bool ok = true;
    std::string error;  // "line N: ..." when not ok
    long calls = 0;     // lines replayed
    long unknown = 0;   // lines of calls the replayer does not paint
};

// Replays the trace text onto the surface.
ReplayResult ReplayTrace(const std::string& trace, platform::gdi::Surface& surface);
