#include "platform/user/dialogs/dialog_template.h"

#include "platform/resource.h"

namespace platform {

namespace {

std::string TextOf(LPCSTR text) { return text ? text : ""; }

}  // namespace

DialogTemplate DialogTemplateFrom(const DIALOGRESOURCE& r) {
    DialogTemplate t;
    t.style = r.style;
    t.x = r.x;
    t.y = r.y;
    t.cx = r.cx;
    t.cy = r.cy;
    t.caption = TextOf(r.caption);
    t.fontName = TextOf(r.fontName);
    t.pointSize = r.pointSize;
    if (r.items) {
        for (SHORT i = 0; i < r.itemCount; ++i) {
            const DLGITEMRESOURCE& item = r.items[i];
            t.items.push_back(
                {item.id, TextOf(item.className), item.style, item.x, item.y, item.cx, item.cy, TextOf(item.text)});
        }
    }
    return t;
}

}  // namespace platform
