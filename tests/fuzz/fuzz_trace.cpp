// A drawing trace of any text, replayed onto a small surface.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"
#include "app/trace_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string trace(reinterpret_cast<const char*>(data), size);
    platform::gdi::Surface surface(64, 48, 0xFFFFFF);
    ReplayTrace(trace, surface);
    return 0;
}
