/*
 * Keeps pointers in a map under 32-bit tokens and looks them up again; a token that is unknown or
 * already removed gives null.
 */
#include "platform/user/core/far_pointers.h"

#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform {

LPARAM FarPointerTable::add(const void* pointer) {
    LPARAM token = next_;
    // After 0x4650FFFF the count starts over at 0x46500000, so tokens repeat after 65536 adds.
    next_ = next_ == 0x4650FFFF ? 0x46500000 : next_ + 1;
    pointers_[token] = pointer;
    return token;
}

void* FarPointerTable::find(LPARAM token) const {
    auto it = pointers_.find(token);
    return it == pointers_.end() ? nullptr : const_cast<void*>(it->second);
}

namespace user {

void* FarPointer(WindowCore& core, LPARAM token) { return core.pointers().find(token); }

}  // namespace user
}  // namespace platform
