// The kernel services the system relies on: strings of the module, text
// helpers in code page 1252, procedure instances and the module's data.
#pragma once

#include "platform/types.h"

namespace platform {
using InstanceDataInit = void (*)();
// Registers an initialiser of the module's globals before main() runs.
struct InstanceDataRegistration {
    explicit InstanceDataRegistration(InstanceDataInit init);
};
}  // namespace platform

// Gives the globals of one source file of the system their initial values
// at every fresh instance of the module.
#define INSTANCE_DATA(init) static ::platform::InstanceDataRegistration instance_data_registration_##init(init)

SHORT LoadString(HINSTANCE instance, UINT id, LPSTR buffer, SHORT capacity);

// Formats as the platform's wsprintf: %d %i %u %x %X %c %s with flags '-',
// '0', '#', width, precision and the 'l' size prefix. The arguments after
// the format are 16-bit integers, 32-bit integers (with 'l') or texts.
// Writes at most 1024 bytes, NUL included; returns the characters written.
SHORT wsprintf(LPSTR buffer, LPCSTR format, ...);
SHORT lstrlen(LPCSTR text);
// Case-insensitive comparison in code page 1252: < 0, 0 or > 0.
SHORT lstrcmpi(LPCSTR a, LPCSTR b);
SHORT lstrcmp(LPCSTR a, LPCSTR b);
LPSTR lstrcpy(LPSTR dest, LPCSTR source);
// Upper-cases a text in place in code page 1252; returns the text.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

FARPROC MakeProcInstance(WNDPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(HOOKPROC proc, HINSTANCE instance);
FARPROC MakeProcInstance(TIMERPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// Looks up an exported entry of a module by name; 0 when there is none.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// The pen extension's registration entry "RegisterPenApp".
typedef void (*PENAPPPROC)(WORD flags, BOOL registering);
// Calls an entry found with GetProcAddress as a registration entry of the
// pen extension; does nothing for 0 or an id that is no such entry.
void CallPenAppEntry(FARPROC entry, WORD flags, BOOL registering);

// Tells the user, in one line on standard error, that a feature is missing.
void ReportUnavailable(LPCSTR what);

// Whole seconds since 1970-01-01 00:00:00 UTC, from the host's clock.
DWORD GetCalendarSeconds(void);
