// Procedure instances: 32-bit ids of a thunk table that stand for the
// procedures handed to the platform (window, dialog, hook and timer
// procedures).
#pragma once

#include <cstddef>
#include <map>
#include <variant>

#include "platform/types.h"

namespace platform {

using AnyProc = std::variant<WNDPROC, DLGPROC, HOOKPROC, TIMERPROC>;

class ProcInstanceTable {
public:
    FARPROC make(AnyProc proc, HINSTANCE instance);
    bool free(FARPROC id);
    // The procedure behind an id, or nullptr when the id is not live or is of another kind.
    template <typename Proc>
    Proc find(FARPROC id) const {
        auto it = thunks_.find(id);
        if (it == thunks_.end()) return nullptr;
        if (auto p = std::get_if<Proc>(&it->second.proc)) return *p;
        return nullptr;
    }
    std::size_t liveCount() const { return thunks_.size(); }
    void reset();

private:
    struct Thunk {
        AnyProc proc;
        HINSTANCE instance;
    };
    DWORD next_ = 0x00010001;
    std::map<FARPROC, Thunk> thunks_;
};

}  // namespace platform
