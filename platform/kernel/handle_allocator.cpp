#include "platform/kernel/handle_allocator.h"

namespace platform {

HANDLE HandleAllocator::allocate() {
    if (live_.size() >= 0xFFFF - 0x20) return 0;
    for (;;) {
        HANDLE h = next_;
        next_ = static_cast<WORD>(next_ == 0xFFFF ? 0x20 : next_ + 1);
        if (!live_.count(h)) {
            live_.insert(h);
            return h;
        }
    }
}

void HandleAllocator::release(HANDLE handle) { live_.erase(handle); }

bool HandleAllocator::claim(HANDLE handle) { return handle != 0 && live_.insert(handle).second; }

void HandleAllocator::reset() {
    live_.clear();
    next_ = 0x20;
}

}  // namespace platform
