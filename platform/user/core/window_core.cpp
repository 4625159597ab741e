#include "platform/user/core/window_core.h"

#include <cstdio>

#include "platform/text/font.h"
#include "platform/user.h"
#include "platform/user/controls/controls.h"
#include "platform/user/help/help_engine.h"
#include "platform/user/core/system_menu.h"

namespace platform {

WindowSystem::WindowSystem(HandleAllocator& handles) : icons_(handles), menus_(handles) {
    registerSystemClasses();
}

WindowSystem::~WindowSystem() = default;

text::FontCatalog& WindowSystem::fonts() {
    if (!fonts_)
        fonts_ = std::make_unique<text::FontCatalog>([](const std::string& message) {
            std::fprintf(stderr, "velkaris: %s\n", message.c_str());
        });
    return *fonts_;
}

long WindowSystem::tickOfTracedWindow(HWND window) {
    if (window != tickWindow_) {
        tickWindow_ = window;
        ticks_ = 0;
    }
    return ++ticks_;
}

void WindowSystem::registerSystemClasses() {
    auto add = [&](const char* name, WNDPROC proc, UINT style, SHORT extra) {
        WindowClass c;
        c.name = name;
        c.proc = proc;
        c.style = style;
        c.windowExtra = extra;
        c.cursor = 1;
        c.system = true;
        classes_.add(std::move(c));
    };
    add(kButtonClass, user::ButtonProc, CS_HREDRAW | CS_VREDRAW, 0);
    add(kEditClass, user::EditProc, CS_DBLCLKS, 0);
    add(kStaticClass, user::StaticProc, 0, 0);
    add(kDialogClass, user::DialogWindowProc, CS_SAVEBITS, user::kDialogWindowExtra);
    add(kMenuClass, user::MenuPopupProc, CS_SAVEBITS, 0);
    add(kHelpClass, user::HelpWindowProc, 0, 0);
}

void WindowSystem::reset() {
    classes_.removeModuleClasses();
    registeredMessages_.reset();
    queue_.reset();
    timers_.reset();
    hooks_.reset();
    focus_ = FocusState{};
    keys_.reset();
    screen_.reset();
    icons_.reset();
    menus_.reset();
    help_.reset();
    pointers_.reset();
    observers_ = WindowObservers{};
    tickWindow_ = 0;
    ticks_ = 0;
}

}  // namespace platform
