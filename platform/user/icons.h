// Icons by handle: the desktop's stock icons and the module's own.
#pragma once

#include <map>
#include <optional>

#include "platform/text/icons.h"
#include "platform/types.h"

namespace platform {

class HandleAllocator;

class IconTable {
public:
    explicit IconTable(HandleAllocator& handles) : handles_(handles) {}
    // The handle for a picture; the same picture gives the same handle.
    HICON handleFor(text::IconPicture picture);
    std::optional<text::IconPicture> find(HICON icon) const;
    // The picture drawn at a scale, made once.
    const text::IconImage& image(text::IconPicture picture, int scale);
    void reset();

private:
    HandleAllocator& handles_;
    std::map<HICON, text::IconPicture> icons_;
    std::map<std::pair<int, int>, text::IconImage> images_;
};

}  // namespace platform
