// Procedure instances and the look-up of other modules' entries.
#include "platform/api/desktop.h"
#include "platform/kernel.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/proc_instances.h"

namespace {

// Common part of the four overloads. They test their own typed pointer for null and pass the
// answer along, since proc arrives here already converted to AnyProc. The fault check comes first,
// so it is asked about a null procedure too.
FARPROC MakeInstance(platform::AnyProc proc, bool isNull, HINSTANCE instance) {
    platform::Desktop& desktop = platform::TheDesktop();
    if (desktop.faults().shouldFail(platform::Fault::MakeProcInstance)) return 0;
    if (isNull) return 0;
    return desktop.procInstances().make(proc, instance);
}

}  // namespace

// One overload for each procedure type, so the compiler picks by signature and callers need no
// cast.
FARPROC MakeProcInstance(WNDPROC proc, HINSTANCE instance) { return MakeInstance(proc, proc == nullptr, instance); }

FARPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance) { return MakeInstance(proc, proc == nullptr, instance); }

FARPROC MakeProcInstance(HOOKPROC proc, HINSTANCE instance) { return MakeInstance(proc, proc == nullptr, instance); }

FARPROC MakeProcInstance(TIMERPROC proc, HINSTANCE instance) { return MakeInstance(proc, proc == nullptr, instance); }

// A 0 is ignored, so the result of a failed MakeProcInstance may be passed on here.
void FreeProcInstance(FARPROC proc) {
    if (proc != 0) platform::TheDesktop().procInstances().free(proc);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (module == 0 || name == nullptr) return 0;
    return platform::TheDesktop().modules().find(module, name);
}

void CallPenAppEntry(FARPROC entry, WORD flags, BOOL registering) {
    const platform::PenAppEntry* found = platform::TheDesktop().modules().entry(entry);
    // An entry that the registry does not know is skipped without a report, because the function
    // returns nothing.
    if (!found) return;
    // A copy, so the entry may change the registry while it runs.
    platform::PenAppEntry call = *found;
    call(flags, registering);
}
