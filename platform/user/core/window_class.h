// Window classes: the system's own (buttons, edit fields, statics, dialogs)
// and the ones the module registers, found by name without regard to case.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// A window procedure as the window manager calls it: the module's own, or
// one of the system's classes with what it works on bound to it.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;     // the module's procedure, as it registered it
    WindowProcedure procedure;  // what a window of the class is sent its messages through
    // Told when the keyboard focus has moved to `focus`, in or on the
    // top-level window `top` of the class (a dialog's default button
    // follows the focus).
    std::function<void(HWND top, HWND focus)> focusMoved;
    SHORT classExtra = 0;
    SHORT windowExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    bool system = false;
};

class ClassTable {
public:
    // The class's atom, or 0 when a class of that name exists already.
    WORD add(WindowClass windowClass);
    const WindowClass* find(std::string_view name) const;
    bool remove(std::string_view name, HINSTANCE instance);
    // Forgets the module's classes; the system's stay.
    void removeModuleClasses();

private:
    static std::string Key(std::string_view name);
    struct Entry {
        WORD atom;
        WindowClass windowClass;
    };
    std::map<std::string, Entry> classes_;
    WORD nextAtom_ = 0xC000;
};

// A class of the system's own, with the arrow cursor: its descriptor as the
// part that draws its windows gives it, for the desktop to register.
WindowClass SystemClass(const char* name, WindowProcedure procedure, UINT style, SHORT windowExtra = 0);

// Names of the system's classes.
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kDialogClass = "#32770";
inline constexpr const char* kMenuClass = "#32768";
inline constexpr const char* kHelpClass = "PlatformHelp";

// Message numbers registered by name (RegisterWindowMessage): 0xC000 and up,
// the same number for the same name in any case.
class RegisteredMessages {
public:
    // 0 when the range is used up.
    UINT add(std::string_view name);
    void reset() { names_.clear(); }

private:
    std::map<std::string, UINT> names_;
};

}  // namespace platform
