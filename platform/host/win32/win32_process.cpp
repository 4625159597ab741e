#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>

#include "platform/host/win32/win32_process.h"

namespace platform::win32 {

void PrepareProcess() {
    // Windows 10 1703 and later know each monitor's density; before, the
    // system's one.
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto setContext = user ? reinterpret_cast<SetContext>(
                                 reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))
                           : nullptr;
    if (!setContext || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) SetProcessDPIAware();
    // A program of the desktop has no console of its own: one started from
    // a console (with --help, --headless) writes into that one, unless its
    // output goes elsewhere already.
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if ((error == nullptr || error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* ignored = nullptr;
        if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
}

uint64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

uint64_t AvailableBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return std::min<uint64_t>(status.ullAvailPhys, status.ullAvailVirtual);
}

}  // namespace platform::win32
