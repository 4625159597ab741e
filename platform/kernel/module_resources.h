// The resources of the running module: its string table, dialog templates,
// icons and module contract, installed by the module at start.
#pragma once

#include <map>
#include <string>

#include "platform/types.h"
#include "platform/user/dialog_template.h"

namespace platform {

class ModuleResources {
public:
    // Texts are in code page 1252.
    void setString(UINT id, std::string text) { strings_[id] = std::move(text); }
    const std::string* findString(UINT id) const {
        auto it = strings_.find(id);
        return it == strings_.end() ? nullptr : &it->second;
    }

    void setDialog(UINT id, DialogTemplate dialog) { dialogs_[id] = std::move(dialog); }
    const DialogTemplate* findDialog(UINT id) const {
        auto it = dialogs_.find(id);
        return it == dialogs_.end() ? nullptr : &it->second;
    }

private:
    std::map<UINT, std::string> strings_;
    std::map<UINT, DialogTemplate> dialogs_;
};

}  // namespace platform
