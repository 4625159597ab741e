/*
 * Builds the window classes for buttons, edit fields and static text, wrapping each control's
 * procedure in a closure that holds `core` by reference, so `core` must outlive the returned
 * classes.
 */
#include "platform/user/controls/controls.h"

#include "platform/user.h"

namespace platform::user {

std::vector<WindowClass> ControlClasses(WindowCore& core) {
    auto on = [&core](auto proc) {
        return [&core, proc](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return proc(core, window, message, wParam, lParam);
        };
    };
    std::vector<WindowClass> classes;
    classes.push_back(SystemClass(kButtonClass, on(ButtonProc), CS_HREDRAW | CS_VREDRAW));
    // EditProc selects the whole text on WM_LBUTTONDBLCLK, a message that needs CS_DBLCLKS.
    classes.push_back(SystemClass(kEditClass, on(EditProc), CS_DBLCLKS));
    classes.push_back(SystemClass(kStaticClass, on(StaticProc), 0));
    return classes;
}

}  // namespace platform::user
