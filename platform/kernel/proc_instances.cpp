#include "platform/kernel/proc_instances.h"

namespace platform {

FARPROC ProcInstanceTable::make(AnyProc proc, HINSTANCE instance) {
    FARPROC id = next_;
    next_ += 0x10;
    if (next_ == 0) next_ = 0x00010001;
    thunks_[id] = Thunk{proc, instance};
    return id;
}

bool ProcInstanceTable::free(FARPROC id) { return thunks_.erase(id) != 0; }

void ProcInstanceTable::reset() {
    thunks_.clear();
    next_ = 0x00010001;
}

}  // namespace platform
