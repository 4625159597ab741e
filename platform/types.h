// The platform's basic types, with the widths the old 16-bit interfaces had:
// 16-bit integers, handles and message parameters, 32-bit LPARAM, LRESULT,
// DWORD, COLORREF and procedure instances.
#pragma once

#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;  // the old "int"
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef int32_t LONG;
typedef uint16_t WPARAM;
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef uint32_t COLORREF;

typedef char* LPSTR;
typedef const char* LPCSTR;

// Handles are 16-bit numbers into the platform's tables.
typedef WORD HANDLE;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;

// Procedure instances and hook handles are 32-bit ids.
typedef DWORD FARPROC;
typedef DWORD HHOOK;

#define TRUE 1
#define FALSE 0
#define NULL_HANDLE 0

struct RECT {
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
};
typedef RECT* LPRECT;

struct POINT {
    SHORT x;
    SHORT y;
};
typedef POINT* LPPOINT;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    SHORT lbHatch;
};

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

inline constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v); }
inline constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>(v >> 16); }
inline constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// A point packed into 32 bits (x in the low word), as GetMessagePos gives it.
inline constexpr POINT MAKEPOINT(DWORD v) {
    return POINT{static_cast<SHORT>(LOWORD(v)), static_cast<SHORT>(HIWORD(v))};
}

// The message record of the queue.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// Procedures the platform calls.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// A message-filter hook gets the message record by far pointer.
typedef LRESULT (*HOOKPROC)(SHORT code, WPARAM wParam, LPMSG message);
// A timer's own procedure: called with WM_TIMER, the timer's id and the
// system time in milliseconds instead of a WM_TIMER to the window.
typedef LRESULT (*TIMERPROC)(HWND window, UINT message, UINT id, DWORD time);
