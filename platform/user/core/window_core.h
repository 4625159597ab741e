// The window core: the window manager's state (the windows, classes, the
// queue, timers, hooks, focus, the screen and the rest) and the parts below
// it that it works with, handed in by whoever makes it (the desktop). Every
// function of the window manager is handed the core it works on. The
// system's classes (the controls, dialogs, the help window, the menu) are
// registered by whoever makes it, each with what it works on bound to it.
#pragma once

#include <functional>
#include <memory>

#include "platform/user/core/cursor.h"
#include "platform/user/core/far_pointers.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/core/hooks.h"
#include "platform/user/core/icon_table.h"
#include "platform/user/core/input.h"
#include "platform/user/core/menu_state.h"
#include "platform/user/core/message_queue.h"
#include "platform/user/core/screen.h"
#include "platform/user/core/timers.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_observers.h"
#include "platform/user/core/window_tree.h"

namespace platform {

namespace text {
class FontCatalog;
}
namespace gdi {
class Graphics;
}

class FaultSwitchboard;
class HandleAllocator;
class Host;
class ModuleRegistry;
class ProcInstanceTable;
class RegisteredResources;
class TraceRecorder;
class DcTable;

// The parts below the window manager that it works with.
struct WindowCoreParts {
    HandleAllocator& handles;
    FaultSwitchboard& faults;
    ProcInstanceTable& procInstances;
    RegisteredResources& resources;
    ModuleRegistry& modules;
    gdi::Graphics& graphics;
    TraceRecorder& trace;
};

class WindowCore {
public:
    explicit WindowCore(const WindowCoreParts& parts);
    ~WindowCore();
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    WindowTree& windows() { return windows_; }
    // The record of a window; null for 0 and for a handle that is no window.
    Window* find(HWND window) { return window ? windows_.find(window) : nullptr; }
    ClassTable& classes() { return classes_; }
    RegisteredMessages& registeredMessages() { return registeredMessages_; }
    MessageQueue& queue() { return queue_; }
    TimerTable& timers() { return timers_; }
    HookChain& hooks() { return hooks_; }
    FocusState& focus() { return focus_; }
    KeyboardState& keys() { return keys_; }
    Cursor& cursor() { return cursor_; }
    Screen& screen() { return screen_; }
    IconTable& icons() { return icons_; }
    MenuTable& menus() { return menus_; }
    FarPointerTable& pointers() { return pointers_; }
    WindowObservers& observers() { return observers_; }
    text::FontCatalog& fonts();

    // The parts below.
    HandleAllocator& handles() { return parts_.handles; }
    FaultSwitchboard& faults() { return parts_.faults; }
    ProcInstanceTable& procInstances() { return parts_.procInstances; }
    RegisteredResources& resources() { return parts_.resources; }
    ModuleRegistry& modules() { return parts_.modules; }
    gdi::Graphics& graphics() { return parts_.graphics; }
    DcTable& dcs();
    TraceRecorder& trace() { return parts_.trace; }

    // Where pixels and input go, chosen by the program's entry (or a test)
    // and handed in before the first window; using the window manager
    // before a host is set is a programming error.
    Host& host();
    bool hasHost() const { return host_ != nullptr; }
    // A new host: the screen is taken from it afresh.
    void setHost(Host* host);

    // Timer ticks of the traced window, for the "# tick N" lines.
    long tickOfTracedWindow(HWND window);

    // A fresh instance: everything but the system's classes and the fonts.
    void reset();

private:
    WindowCoreParts parts_;
    Host* host_ = nullptr;
    WindowTree windows_;
    ClassTable classes_;
    RegisteredMessages registeredMessages_;
    MessageQueue queue_;
    TimerTable timers_;
    HookChain hooks_;
    FocusState focus_;
    KeyboardState keys_;
    Cursor cursor_;
    Screen screen_;
    IconTable icons_;
    MenuTable menus_;
    FarPointerTable pointers_;
    WindowObservers observers_;
    std::unique_ptr<text::FontCatalog> fonts_;
    HWND tickWindow_ = 0;
    long ticks_ = 0;
};

}  // namespace platform
