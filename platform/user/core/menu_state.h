// The system menus of windows: which items they have and which are
// enabled. Their state decides what system commands do, and what the
// system menu shows when it is opened (system_menu.h).
#pragma once

#include <map>
#include <vector>

#include "platform/types.h"

namespace platform {

class HandleAllocator;

class MenuTable {
public:
    explicit MenuTable(HandleAllocator& handles) : handles_(handles) {}

    struct Item {
        UINT id;
        UINT state;  // MF_GRAYED | MF_DISABLED bits
    };

    // The window's own copy of its system menu, made on first use.
    HMENU systemMenu(HWND window, DWORD style);
    // Back to the default menu (the copy is dropped).
    void revert(HWND window);
    // The item of a menu by command or by position; nullptr when none.
    Item* item(HMENU menu, UINT item, bool byPosition);
    // All items of a menu, in order; empty for a menu that is not there.
    std::vector<Item> items(HMENU menu) const;
    // Whether a system command is enabled in the window's menu (the default
    // menu has every item enabled).
    bool commandEnabled(HWND window, UINT command) const;
    void forget(HWND window);
    void reset();

private:
    struct Menu {
        HWND window;
        std::vector<Item> items;
    };
    HandleAllocator& handles_;
    std::map<HMENU, Menu> menus_;
    std::map<HWND, HMENU> byWindow_;
};

}  // namespace platform
