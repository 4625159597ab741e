#include "platform/user/core/far_pointers.h"

#include "platform/user.h"
#include "platform/user/core/access.h"

namespace platform {

LPARAM FarPointerTable::add(const void* pointer) {
    LPARAM token = next_;
    next_ = next_ == 0x4650FFFF ? 0x46500000 : next_ + 1;
    pointers_[token] = pointer;
    return token;
}

void* FarPointerTable::find(LPARAM token) const {
    auto it = pointers_.find(token);
    return it == pointers_.end() ? nullptr : const_cast<void*>(it->second);
}

ScopedFarPointer::ScopedFarPointer(const void* pointer)
    : token_(user::Sys().pointers().add(pointer)) {}

ScopedFarPointer::~ScopedFarPointer() { user::Sys().pointers().remove(token_); }

}  // namespace platform

void* FarPointer(LPARAM token) { return platform::user::Sys().pointers().find(token); }
