// A stand-in for the desktop's screen saver settings, for the tests that
// run the Windows build under Wine: a window of its own, the saver started
// for it, and what became of that told line by line on standard output.
//
//   velkaris-settings-window preview SAVER WxH W2xH2
//     the saver with /p HWND into a client area of WxH, then W2xH2:
//     "child CLASS WxH" once its window is in ours at our size, "resized
//     WxH" once it took the new size, "ended CODE" once ours went
//   velkaris-settings-window configure SAVER
//     the saver with /c:HWND: "owned TITLE" once a window of it belongs
//     to ours, "ended CODE" once that window was asked to close
//   velkaris-settings-window resources SAVER
//     what the settings read of the file: "name TEXT" (string 1, the name
//     they list it by), "version A.B.C.D", "icon WxH" (its largest),
//     "manifest" when it has one
//
// "failed WHAT" when something did not come within its time; the exit code
// is then 1.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Handles the messages of our thread (the saver's window sends ours some)
// until `done` holds or `milliseconds` pass.
template <typename Condition>
bool PumpUntil(Condition done, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 50)),
                                  QS_ALLINPUT);
    }
}

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2; }

std::wstring Wide(const char* text) {
    std::wstring out;
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
    return out;
}

HWND MakeWindow(int width, int height) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SettingsStandIn";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowW(L"SettingsStandIn", L"Screen saver settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                         outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

bool Start(const char* saver, const std::string& arguments, PROCESS_INFORMATION& process) {
    std::wstring line = L"\"" + Wide(saver) + L"\" " + Wide(arguments.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

int Fail(const char* what, PROCESS_INFORMATION& process) {
    std::printf("failed %s\n", what);
    std::fflush(stdout);
    if (process.hProcess) TerminateProcess(process.hProcess, 99);
    return 1;
}

int Ended(PROCESS_INFORMATION& process) {
    if (!PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 20000))
        return Fail("to end", process);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("ended %lu\n", static_cast<unsigned long>(code));
    std::fflush(stdout);
    return 0;
}

struct Size {
    int width = 0;
    int height = 0;
};

// The first child of the window that belongs to the process, and its size.
HWND ChildOf(HWND parent, DWORD processId, Size& size) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        RECT r;
        if (owner != processId || !GetClientRect(child, &r)) continue;
        size = Size{r.right - r.left, r.bottom - r.top};
        return child;
    }
    return nullptr;
}

int Preview(const char* saver, int width, int height, int width2, int height2) {
    HWND parent = MakeWindow(width, height);
    PROCESS_INFORMATION process{};
    if (!parent || !Start(saver, "/p " + std::to_string(reinterpret_cast<uintptr_t>(parent)), process))
        return Fail("to start", process);
    HWND child = nullptr;
    Size size;
    if (!PumpUntil(
            [&] {
                child = ChildOf(parent, process.dwProcessId, size);
                return child && size.width == width && size.height == height;
            },
            20000))
        return Fail("to make its window in ours", process);
    wchar_t name[64] = L"";
    GetClassNameW(child, name, 64);
    std::printf("child %s %dx%d\n", Narrow(name).c_str(), size.width, size.height);
    std::fflush(stdout);

    RECT outer{0, 0, width2, height2};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(parent, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    if (!PumpUntil(
            [&] {
                child = ChildOf(parent, process.dwProcessId, size);
                return child && size.width == width2 && size.height == height2;
            },
            20000))
        return Fail("to take the new size", process);
    std::printf("resized %dx%d\n", size.width, size.height);
    std::fflush(stdout);

    DestroyWindow(parent);
    return Ended(process);
}

// A visible top-level window that `owner` owns, or null.
HWND OwnedBy(HWND owner) {
    std::pair<HWND, HWND> search(owner, nullptr);
    EnumWindows(
        [](HWND w, LPARAM found) -> BOOL {
            auto* into = reinterpret_cast<std::pair<HWND, HWND>*>(found);
            if (GetWindow(w, GW_OWNER) != into->first || !IsWindowVisible(w)) return TRUE;
            into->second = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

int Configure(const char* saver) {
    HWND parent = MakeWindow(400, 300);
    PROCESS_INFORMATION process{};
    if (!parent || !Start(saver, "/c:" + std::to_string(reinterpret_cast<uintptr_t>(parent)), process))
        return Fail("to start", process);
    HWND owned = nullptr;
    if (!PumpUntil([&] { return (owned = OwnedBy(parent)) != nullptr; }, 20000))
        return Fail("to show a window that belongs to ours", process);
    wchar_t title[128] = L"";
    GetWindowTextW(owned, title, 128);
    std::printf("owned %s\n", Narrow(title).c_str());
    std::fflush(stdout);
    PostMessageW(owned, WM_CLOSE, 0, 0);
    const int result = Ended(process);
    DestroyWindow(parent);
    return result;
}

int Resources(const char* saver) {
    HMODULE module =
        LoadLibraryExW(Wide(saver).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::printf("failed to open the file\n");
        return 1;
    }
    wchar_t name[128] = L"";
    if (LoadStringW(module, 1, name, 128) > 0) std::printf("name %s\n", Narrow(name).c_str());
    DWORD ignored = 0;
    std::string info(GetFileVersionInfoSizeW(Wide(saver).c_str(), &ignored), '\0');
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (!info.empty() && GetFileVersionInfoW(Wide(saver).c_str(), 0, static_cast<DWORD>(info.size()), info.data()) &&
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) && fixed)
        std::printf("version %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    if (HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 256, 256, 0))) {
        ICONINFO parts{};
        BITMAP bitmap{};
        if (GetIconInfo(icon, &parts) && GetObjectW(parts.hbmColor, sizeof bitmap, &bitmap))
            std::printf("icon %ldx%ld\n", bitmap.bmWidth, bitmap.bmHeight);
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
    }
    if (FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) std::printf("manifest\n");
    FreeLibrary(module);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0, w2 = 0, h2 = 0;
    if (argc == 5 && std::string(argv[1]) == "preview" && ParseSize(argv[3], w, h) && ParseSize(argv[4], w2, h2))
        return Preview(argv[2], w, h, w2, h2);
    if (argc == 3 && std::string(argv[1]) == "configure") return Configure(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "resources") return Resources(argv[2]);
    std::fprintf(stderr,
                 "usage: velkaris-settings-window preview SAVER WxH W2xH2 | configure SAVER | resources SAVER\n");
    return 2;
}
