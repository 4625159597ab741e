// Window classes and registered message numbers.
#include "platform/user/core/window_class.h"

#include <cctype>
#include <cstring>

#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform {

std::string ClassTable::Key(std::string_view name) {
    std::string key(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which characters above 127 can be.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

WORD ClassTable::add(WindowClass windowClass) {
    std::string key = Key(windowClass.name);
    // System classes are in the same map, so a module cannot register a second "Button" beside
    // "BUTTON".
    if (classes_.count(key)) return 0;
    WORD atom = nextAtom_++;
    // After 0xFFFF the counter goes back to 0xC000, which keeps 0 free to mean failure.
    if (nextAtom_ == 0) nextAtom_ = 0xC000;
    classes_[key] = Entry{atom, std::move(windowClass)};
    return atom;
}

// The pointer leads into the map. Adding other classes leaves it valid; removing this class does
// not.
const WindowClass* ClassTable::find(std::string_view name) const {
    auto it = classes_.find(Key(name));
    return it == classes_.end() ? nullptr : &it->second.windowClass;
}

bool ClassTable::remove(std::string_view name, HINSTANCE instance) {
    auto it = classes_.find(Key(name));
    if (it == classes_.end() || it->second.windowClass.system || it->second.windowClass.instance != instance)
        return false;
    classes_.erase(it);
    return true;
}

// The atom counter is not set back, so classes registered afterwards go on from the last atom
// given.
void ClassTable::removeModuleClasses() {
    std::erase_if(classes_, [](const auto& entry) { return !entry.second.windowClass.system; });
}

// Only `procedure` is set and `proc` stays null, so GetClassInfo reports a null lpfnWndProc for
// such a class.
WindowClass SystemClass(const char* name, WindowProcedure procedure, UINT style, SHORT windowExtra) {
    WindowClass c;
    c.name = name;
    c.procedure = std::move(procedure);
    c.style = style;
    c.windowExtra = windowExtra;
    c.cursor = 1;  // the arrow
    c.system = true;
    return c;
}

UINT RegisteredMessages::add(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = names_.find(key);
    if (it != names_.end()) return it->second;
    // The last number given is 0xC000 + 0x3FFE = 0xFFFE. The check follows the lookup, so known
    // names still get their number when the range is full.
    if (names_.size() >= 0x3FFF) return 0;
    // The count can serve as the next number because names are never removed singly: the first
    // gets 0xC000, the third 0xC002.
    UINT number = static_cast<UINT>(0xC000 + names_.size());
    names_[key] = number;
    return number;
}

namespace user {

ATOM RegisterClass(WindowCore& core, const WNDCLASS* wc) {
    // Checked before the fault switch, so an invalid call returns without asking it.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
    if (core.faults().shouldFail(Fault::RegisterClass)) return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    // Kept twice: `proc` as the plain pointer GetClassInfo gives back, `procedure` as the callable
    // that messages go through.
    c.procedure = wc->lpfnWndProc;
    c.classExtra = wc->cbClsExtra;
    // A negative count of extra bytes is taken as none.
    c.windowExtra = wc->cbWndExtra < 0 ? 0 : wc->cbWndExtra;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    return core.classes().add(std::move(c));
}

BOOL UnregisterClass(WindowCore& core, LPCSTR className, HINSTANCE instance) {
    if (!className) return FALSE;
    return core.classes().remove(className, instance) ? TRUE : FALSE;
}

BOOL GetClassInfo(WindowCore& core, HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    if (!className || !wc) return FALSE;
    const WindowClass* c = core.classes().find(className);
    if (!c) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtra;
    wc->cbWndExtra = c->windowExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    // The name as it was registered, not the upper-case key; the string still belongs to the
    // table.
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

UINT RegisterWindowMessage(WindowCore& core, LPCSTR name) {
    if (!name || !*name) return 0;
    if (core.faults().shouldFail(Fault::RegisterWindowMessage)) return 0;
    return core.registeredMessages().add(name);
}

}  // namespace user
}  // namespace platform
