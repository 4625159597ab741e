// The system menu: GetSystemMenu, EnableMenuItem, GetMenuState.
#include "platform/user/core/menu_state.h"

#include <algorithm>

#include "platform/kernel/handle_allocator.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform {

namespace {

// The items of a window's default system menu: a window with a modal
// frame can be moved and closed; others can also be sized, made small or
// large, and switch to another task.
std::vector<MenuTable::Item> DefaultItems(DWORD style) {
    // The low style bits of a child window belong to its class, so DS_MODALFRAME speaks of a frame
    // only when WS_CHILD is clear.
    if (!(style & WS_CHILD) && (style & DS_MODALFRAME)) return {{SC_MOVE, 0}, {SC_CLOSE, 0}};
    return {{SC_RESTORE, 0},  {SC_MOVE, 0},  {SC_SIZE, 0},    {SC_MINIMIZE, 0},
            {SC_MAXIMIZE, 0}, {SC_CLOSE, 0}, {SC_TASKLIST, 0}};
}

}  // namespace

// The style counts only when the copy is made; later calls return the same handle whatever the
// style has become. When no handle can be had nothing is stored, so a later call tries again.
HMENU MenuTable::systemMenu(HWND window, DWORD style) {
    auto it = byWindow_.find(window);
    if (it != byWindow_.end()) return it->second;
    HMENU menu = handles_.allocate();
    if (!menu) return 0;
    menus_[menu] = Menu{window, DefaultItems(style)};
    byWindow_[window] = menu;
    return menu;
}

void MenuTable::revert(HWND window) {
    auto it = byWindow_.find(window);
    if (it == byWindow_.end()) return;
    // The handle is read through the iterator twice, so the byWindow_ entry has to go last.
    menus_.erase(it->second);
    handles_.release(it->second);
    byWindow_.erase(it);
}

// The pointer leads into the menu's own vector, so a write through it changes the menu, and it
// must not be kept past revert or reset. Positions count from 0.
MenuTable::Item* MenuTable::item(HMENU menu, UINT id, bool byPosition) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return nullptr;
    auto& items = it->second.items;
    if (byPosition) return id < items.size() ? &items[id] : nullptr;
    for (Item& i : items)
        if (i.id == id) return &i;
    return nullptr;
}

std::vector<MenuTable::Item> MenuTable::items(HMENU menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? std::vector<Item>{} : it->second.items;
}

// A window without a copy, or a command its menu lacks, counts as enabled: with the two-item modal
// menu, SC_SIZE gives true.
bool MenuTable::commandEnabled(HWND window, UINT command) const {
    auto it = byWindow_.find(window);
    if (it == byWindow_.end()) return true;
    const auto& items = menus_.at(it->second).items;
    auto found = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.id == command; });
    return found == items.end() || (found->state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void MenuTable::forget(HWND window) { revert(window); }

void MenuTable::reset() {
    for (const auto& [menu, m] : menus_) handles_.release(menu);
    menus_.clear();
    byWindow_.clear();
}

namespace user {

HMENU GetSystemMenu(WindowCore& core, HWND window, BOOL revert) {
    Window* w = core.find(window);
    if (!w) return 0;
    if (revert) {
        core.menus().revert(window);
        return 0;
    }
    return core.menus().systemMenu(window, w->style);
}

SHORT EnableMenuItem(WindowCore& core, HMENU menu, UINT item, UINT flags) {
    auto* i = core.menus().item(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!i) return -1;
    SHORT previous = static_cast<SHORT>(i->state);
    // Replaces the state instead of adding to it: a grayed item and flags of 0 give back MF_GRAYED
    // and leave the item enabled.
    i->state = flags & (MF_GRAYED | MF_DISABLED);
    return previous;
}

SHORT GetMenuState(WindowCore& core, HMENU menu, UINT item, UINT flags) {
    auto* i = core.menus().item(menu, item, (flags & MF_BYPOSITION) != 0);
    // An enabled item answers 0, so -1 can only mean that there is no such item.
    return i ? static_cast<SHORT>(i->state) : -1;
}

}  // namespace user
}  // namespace platform
