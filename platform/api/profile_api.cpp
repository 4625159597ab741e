/*
 * Reads and writes the private profile files through the desktop's profile store. The two reading
 * calls go straight to the store. A write first leaves its line in the drawing trace when one is
 * active, then may be made to fail by the fault settings, and only then reaches the store.
 */
#include "platform/profile.h"

#include <string>

#include "platform/api/desktop.h"
#include "platform/kernel.h"
#include "platform/kernel/faults.h"
#include "platform/profile/profile_store.h"
#include "platform/trace/trace_recorder.h"

SHORT GetPrivateProfileInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName) {
    return platform::TheDesktop().profiles().getInt(section, key, defaultValue, fileName);
}

SHORT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, SHORT size,
                              LPCSTR fileName) {
    return platform::TheDesktop().profiles().getString(section, key, defaultValue, buffer, size, fileName);
}

// Every change to a profile file goes through here.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    platform::Desktop& desktop = platform::TheDesktop();
    if (desktop.trace().active()) {
        // A password's stored form is never written into a trace.
        const char* shown = value ? value : "(delete)";
        // The comparison ignores case, so "PASSWORD" is hidden as well. Only the text for the
        // trace changes: the store below still gets the real value.
        if (key && lstrcmpi(key, "Password") == 0) shown = "(hidden)";
        desktop.trace().record(platform::TraceOp::WritePrivateProfileString,
                               {section ? section : "", key ? key : "", shown, fileName ? fileName : ""});
    }
    // Comes after the trace, so a write that is made to fail is still recorded.
    if (desktop.faults().shouldFail(platform::Fault::WritePrivateProfileString)) return FALSE;
    return desktop.profiles().write(section, key, value, fileName) ? TRUE : FALSE;
}
