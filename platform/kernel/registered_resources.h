// The resources of the running module, as it registered them at start: its
// string table (kept as copies), and its dialog templates and icons (kept as
// pointers to the module's own static data).
#pragma once

#include <map>
#include <string>

#include "platform/types.h"

struct DIALOGRESOURCE;
struct ICONRESOURCE;

namespace platform {

class RegisteredResources {
public:
    // Texts are in code page 1252.
    void setString(UINT id, std::string text) { strings_[id] = std::move(text); }
    const std::string* findString(UINT id) const { return Find(strings_, id); }

    void setDialog(UINT id, const DIALOGRESOURCE* dialog) { Set(dialogs_, id, dialog); }
    const DIALOGRESOURCE* findDialog(UINT id) const { return Get(dialogs_, id); }

    void setIcon(UINT id, const ICONRESOURCE* icon) { Set(icons_, id, icon); }
    const ICONRESOURCE* findIcon(UINT id) const { return Get(icons_, id); }

private:
    template <typename T>
    static const T* Find(const std::map<UINT, T>& map, UINT id) {
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
    template <typename T>
    static const T* Get(const std::map<UINT, const T*>& map, UINT id) {
        const T* const* found = Find(map, id);
        return found ? *found : nullptr;
    }
    // A null pointer takes the resource away.
    template <typename T>
    static void Set(std::map<UINT, const T*>& map, UINT id, const T* value) {
        if (value) map[id] = value;
        else map.erase(id);
    }

    std::map<UINT, std::string> strings_;
    std::map<UINT, const DIALOGRESOURCE*> dialogs_;
    std::map<UINT, const ICONRESOURCE*> icons_;
};

}  // namespace platform
