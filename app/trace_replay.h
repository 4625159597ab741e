// Paints a drawing trace with our raster, as the reference replayer does
// with its GDI: every line's call on one device context of a surface.
#pragma once

#include <filesystem>
#include <string>

#include "platform/api/embedding.h"

struct ReplayResult {
    bool ok = true;
    std::string error;         // "line N: ..." when not ok
    long calls = 0;            // lines replayed
    long unknown = 0;          // lines of calls the replayer does not paint
    bool writeFailed = false;  // not ok because a picture could not be written
};

// Replays the trace text onto the surface. A line "Dump NAME" writes the
// surface as it is then into the folder `dumps`, as the picture NAME (a
// plain file name); without a folder such a line is an error. A trace
// therefore never chooses where a file goes.
ReplayResult ReplayTrace(const std::string& trace, platform::gdi::Surface& surface,
                         const std::filesystem::path& dumps = {});
