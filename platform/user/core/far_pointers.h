// 32-bit tokens that stand for pointers in the lParam of a message while it
// is handled (a pointer of this machine does not fit 32 bits).
#pragma once

#include <map>

#include "platform/types.h"

namespace platform {

class FarPointerTable {
public:
    LPARAM add(const void* pointer);
    void* find(LPARAM token) const;
    void remove(LPARAM token) { pointers_.erase(token); }
    void reset() { pointers_.clear(); }

private:
    std::map<LPARAM, const void*> pointers_;
    LPARAM next_ = 0x46500000;
};

// A token that lives as long as the object.
class ScopedFarPointer {
public:
    ScopedFarPointer(FarPointerTable& table, const void* pointer) : table_(table), token_(table.add(pointer)) {}
    ~ScopedFarPointer() { table_.remove(token_); }
    ScopedFarPointer(const ScopedFarPointer&) = delete;
    ScopedFarPointer& operator=(const ScopedFarPointer&) = delete;
    LPARAM token() const { return token_; }

private:
    FarPointerTable& table_;
    LPARAM token_;
};

}  // namespace platform
