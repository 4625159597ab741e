// The window manager's state: classes, the queue, timers, hooks, focus,
// the screen and the rest, in one object that hangs off the desktop.
#pragma once

#include <functional>
#include <memory>

#include "platform/user/core/far_pointers.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/help/help_engine.h"
#include "platform/user/core/hooks.h"
#include "platform/user/core/icon_table.h"
#include "platform/user/core/input.h"
#include "platform/user/core/menu_state.h"
#include "platform/user/core/message_queue.h"
#include "platform/user/core/screen.h"
#include "platform/user/core/timers.h"
#include "platform/user/core/window_class.h"

namespace platform {

namespace text {
class FontCatalog;
}

class HandleAllocator;

// What a host program (the app, a test) may watch.
struct WindowObservers {
    // A top-level window has been made, before its WM_CREATE.
    std::function<void(HWND)> topLevelCreated;
    // A WM_TIMER message has been dispatched to a window.
    std::function<void(HWND)> timerDispatched;
    // A dialog window has been made from template `id`, before WM_INITDIALOG.
    std::function<void(HWND, UINT id)> dialogCreated;
};

class WindowSystem {
public:
    explicit WindowSystem(HandleAllocator& handles);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    ClassTable& classes() { return classes_; }
    RegisteredMessages& registeredMessages() { return registeredMessages_; }
    MessageQueue& queue() { return queue_; }
    TimerTable& timers() { return timers_; }
    HookChain& hooks() { return hooks_; }
    FocusState& focus() { return focus_; }
    KeyboardState& keys() { return keys_; }
    Screen& screen() { return screen_; }
    IconTable& icons() { return icons_; }
    MenuTable& menus() { return menus_; }
    HelpEngine& help() { return help_; }
    FarPointerTable& pointers() { return pointers_; }
    WindowObservers& observers() { return observers_; }
    text::FontCatalog& fonts();

    // Timer ticks of the traced window, for the "# tick N" lines.
    long tickOfTracedWindow(HWND window);

    // A fresh instance: everything but the system's classes, the fonts and
    // the help engine's folders.
    void reset();

private:
    void registerSystemClasses();

    ClassTable classes_;
    RegisteredMessages registeredMessages_;
    MessageQueue queue_;
    TimerTable timers_;
    HookChain hooks_;
    FocusState focus_;
    KeyboardState keys_;
    Screen screen_;
    IconTable icons_;
    MenuTable menus_;
    HelpEngine help_;
    FarPointerTable pointers_;
    WindowObservers observers_;
    std::unique_ptr<text::FontCatalog> fonts_;
    HWND tickWindow_ = 0;
    long ticks_ = 0;
};

}  // namespace platform
