// Device contexts: where a drawing call lands (a surface, the origin of the
// window's client area in it, a clip) and the attributes a call draws with.
#pragma once

#include <map>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/types.h"

namespace platform {

class HandleAllocator;

namespace gdi {

// The piece of a surface that a device context draws on.
struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0;  // where the client area's (0, 0) lies on the surface
    int originY = 0;
    Box clip;                       // in surface pixels
    DirtyBoxes* changed = nullptr;  // grows with every change, for presenting
    HWND window = 0;                // 0 for a surface of its own (replay, tests)
};

struct DeviceContext {
    DrawTarget target;
    HGDIOBJ pen = 0;
    HGDIOBJ brush = 0;
    Point32 position;
    SHORT stretchMode = 1;  // BLACKONWHITE
    SHORT mapMode = 1;      // MM_TEXT
    Point32 viewportOrg;
    Point32 viewportExt{1, 1};
    Point32 windowOrg;
    Point32 windowExt{1, 1};

    // Sets the mapping mode; the previous one, or 0 for an unknown mode.
    // MM_TEXT maps one to one again (both extents 1); the scaling modes
    // keep the extents they find.
    SHORT setMapMode(SHORT mode);
    // Sets the viewport or window extent; false for a zero extent, which
    // is refused. Modes other than the scaling ones keep theirs.
    bool setExtent(Point32 DeviceContext::*extent, int x, int y);

    Point32 toDevice(int x, int y) const;
    int toDeviceWidth(int w) const;
    // An extent (signed) along x or y in device pixels.
    Point32 toDeviceExtent(int w, int h) const;
};

}  // namespace gdi

class GdiObjectTable;

class DcTable {
public:
    DcTable(HandleAllocator& handles, GdiObjectTable& objects);

    // A fresh context with the default attributes, holding the stock black
    // pen and white brush.
    HDC open(const gdi::DrawTarget& target);
    // Gives back the context and what it holds; false for an unknown handle.
    bool close(HDC dc);
    gdi::DeviceContext* find(HDC dc);
    size_t count() const { return dcs_.size(); }
    void reset();

private:
    HandleAllocator& handles_;
    GdiObjectTable& objects_;
    std::map<HDC, gdi::DeviceContext> dcs_;
};

}  // namespace platform
