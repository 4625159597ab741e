// The message-filter hook chain.
#include "platform/user/core/hooks.h"

#include <algorithm>

#include "platform/kernel/faults.h"
#include "platform/kernel/proc_instances.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform {

// The returned hook is what the new one hands to DefHookProc to reach the rest of the chain.
HHOOK HookChain::install(FARPROC hook) {
    HHOOK previous = first();
    hooks_.insert(hooks_.begin(), hook);
    return previous;
}

bool HookChain::remove(FARPROC hook) {
    auto it = std::find(hooks_.begin(), hooks_.end(), hook);
    if (it == hooks_.end()) return false;
    // Takes out one entry only; a hook installed twice stays in the chain once more.
    hooks_.erase(it);
    return true;
}

bool HookChain::installed(FARPROC hook) const { return std::find(hooks_.begin(), hooks_.end(), hook) != hooks_.end(); }

LRESULT CallHook(const ProcInstanceTable& procs, FARPROC hook, SHORT code, WPARAM wParam, LPMSG message) {
    // The lookup asks for a HOOKPROC, so an instance of another kind is not called.
    HOOKPROC proc = procs.find<HOOKPROC>(hook);
    if (!proc) return 0;
    return proc(code, wParam, message);
}

namespace user {

HHOOK SetWindowsHook(WindowCore& core, SHORT kind, FARPROC hook) {
    if (kind != WH_MSGFILTER || hook == 0) return 0;
    // Lets a simulated failure take the same way out as a real one.
    if (core.faults().shouldFail(Fault::SetWindowsHook)) return 0;
    if (!core.procInstances().find<HOOKPROC>(hook)) return 0;
    // The first hook of an empty chain also gives 0, the same value as a failure.
    return core.hooks().install(hook);
}

BOOL UnhookWindowsHook(WindowCore& core, SHORT kind, FARPROC hook) {
    if (kind != WH_MSGFILTER) return FALSE;
    return core.hooks().remove(hook) ? TRUE : FALSE;
}

LRESULT DefHookProc(WindowCore& core, SHORT code, WPARAM wParam, LPMSG message, HHOOK* next) {
    // The hook a hook was installed in front of; one that has been removed
    // since is not called.
    if (!next || *next == 0 || !core.hooks().installed(*next)) return 0;
    // Passes the same next pointer's hook on; going further down is up to that hook.
    return CallHook(core.procInstances(), *next, code, wParam, message);
}

BOOL CallMsgFilter(WindowCore& core, LPMSG message, SHORT code) {
    // Only the newest hook is called here. Older ones run when it passes the message on through
    // DefHookProc, so a hook that does not do so hides them.
    FARPROC first = core.hooks().first();
    if (!first || !message) return FALSE;
    return CallHook(core.procInstances(), first, code, 0, message) != 0 ? TRUE : FALSE;
}

}  // namespace user
}  // namespace platform
