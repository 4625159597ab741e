// The message-filter hooks: procedure instances called, newest first, with
// the messages that modal loops retrieve.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform {

class HookChain {
public:
    // Puts the hook in front; returns the hook that was in front before
    // (0 when none), the value a hook passes on to reach the next one.
    HHOOK install(FARPROC hook);
    bool remove(FARPROC hook);
    // The hook in front, or 0.
    FARPROC first() const { return hooks_.empty() ? 0 : hooks_.front(); }
    bool installed(FARPROC hook) const;
    void reset() { hooks_.clear(); }

private:
    std::vector<FARPROC> hooks_;  // front first
};

class ProcInstanceTable;

// Calls a hook procedure instance with a message; 0 when it is no hook.
LRESULT CallHook(const ProcInstanceTable& procs, FARPROC hook, SHORT code, WPARAM wParam, LPMSG message);

}  // namespace platform
