// The message-filter hook chain.
#include "platform/user/core/hooks.h"

#include <algorithm>

#include "platform/kernel/faults.h"
#include "platform/kernel/proc_instances.h"
#include "platform/user.h"
#include "platform/user/core/access.h"

namespace platform {

HHOOK HookChain::install(FARPROC hook) {
    HHOOK previous = first();
    hooks_.insert(hooks_.begin(), hook);
    return previous;
}

bool HookChain::remove(FARPROC hook) {
    auto it = std::find(hooks_.begin(), hooks_.end(), hook);
    if (it == hooks_.end()) return false;
    hooks_.erase(it);
    return true;
}

bool HookChain::installed(FARPROC hook) const {
    return std::find(hooks_.begin(), hooks_.end(), hook) != hooks_.end();
}

LRESULT CallHook(FARPROC hook, SHORT code, WPARAM wParam, LPMSG message) {
    HOOKPROC proc = TheDesktop().procInstances().find<HOOKPROC>(hook);
    if (!proc) return 0;
    return proc(code, wParam, message);
}

}  // namespace platform

using platform::user::Sys;

HHOOK SetWindowsHook(SHORT kind, FARPROC hook) {
    if (kind != WH_MSGFILTER || hook == 0) return 0;
    if (platform::TheDesktop().faults().shouldFail(platform::Fault::SetWindowsHook)) return 0;
    if (!platform::TheDesktop().procInstances().find<HOOKPROC>(hook)) return 0;
    return Sys().hooks().install(hook);
}

BOOL UnhookWindowsHook(SHORT kind, FARPROC hook) {
    if (kind != WH_MSGFILTER) return FALSE;
    return Sys().hooks().remove(hook) ? TRUE : FALSE;
}

LRESULT DefHookProc(SHORT code, WPARAM wParam, LPMSG message, HHOOK* next) {
    // The hook a hook was installed in front of; one that has been removed
    // since is not called.
    if (!next || *next == 0 || !Sys().hooks().installed(*next)) return 0;
    return platform::CallHook(*next, code, wParam, message);
}

BOOL CallMsgFilter(LPMSG message, SHORT code) {
    FARPROC first = Sys().hooks().first();
    if (!first || !message) return FALSE;
    return platform::CallHook(first, code, 0, message) != 0 ? TRUE : FALSE;
}
