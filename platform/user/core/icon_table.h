// Icons by handle: the desktop's stock icons and the icons the module
// registered.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <variant>

#include "platform/text/icon_pictures.h"
#include "platform/types.h"

struct ICONRESOURCE;

namespace platform {

class HandleAllocator;

// What an icon shows: a stock picture, or an icon of the module.
using IconSource = std::variant<text::IconPicture, const ICONRESOURCE*>;

// The module's icon as pixels, each of its pixels a square of scale x scale.
text::IconImage IconImageFrom(const ICONRESOURCE& icon, int scale);

class IconTable {
public:
    explicit IconTable(HandleAllocator& handles) : handles_(handles) {}
    // The handle for an icon; the same icon gives the same handle.
    HICON handleFor(IconSource source);
    // The icon's pixels at a scale, made once; null for no icon.
    const text::IconImage* image(HICON icon, int scale);
    void reset();

private:
    HandleAllocator& handles_;
    std::map<HICON, IconSource> icons_;
    std::map<std::pair<HICON, int>, text::IconImage> images_;
};

}  // namespace platform
