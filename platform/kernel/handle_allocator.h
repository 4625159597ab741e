// Hands out the 16-bit handle numbers that every table of the platform uses.
// Numbers are unique across tables and are not reused while they are live,
// so a stale or wrong handle is caught by the table it is given to.
#pragma once

#include <unordered_set>

#include "platform/types.h"

namespace platform {

class HandleAllocator {
public:
    // A new handle number, never 0; 0 when all 65535 are in use.
    HANDLE allocate();
    void release(HANDLE handle);
    // Marks a number as in use again after a reset (for tables that outlive
    // an instance); false for 0 or a number already live.
    bool claim(HANDLE handle);
    bool live(HANDLE handle) const { return live_.count(handle) != 0; }
    void reset();

private:
    WORD next_ = 0x20;  // low numbers stay free, so small integers are never valid handles
    std::unordered_set<HANDLE> live_;
};

}  // namespace platform
