// The table of pens and brushes, stock objects included.
#pragma once

#include <map>
#include <optional>
#include <variant>

#include "platform/gdi/canvas.h"
#include "platform/types.h"

namespace platform {

class HandleAllocator;

namespace gdi {

struct PenObject {
    SHORT style;
    SHORT width;
    COLORREF color;
};

struct BrushObject {
    UINT style;
    COLORREF color;
    SHORT hatch;
};

struct GdiObject {
    std::variant<PenObject, BrushObject> data;
    bool stock = false;
    int selections = 0;  // device contexts that hold it now
};

RasterPen ToRasterPen(const PenObject& pen);
RasterBrush ToRasterBrush(const BrushObject& brush);

}  // namespace gdi

class GdiObjectTable {
public:
    explicit GdiObjectTable(HandleAllocator& handles);

    HGDIOBJ create(gdi::GdiObject object);
    gdi::GdiObject* find(HGDIOBJ handle);
    bool isPen(HGDIOBJ handle);
    bool isBrush(HGDIOBJ handle);
    // Deletes an object that no device context holds; stock objects stay.
    bool remove(HGDIOBJ handle);
    HGDIOBJ stock(int index) const;
    size_t count() const { return objects_.size(); }
    // Objects made by the module (not stock) that still exist.
    size_t liveCreated() const;
    void reset();

private:
    void makeStockObjects();

    HandleAllocator& handles_;
    std::map<HGDIOBJ, gdi::GdiObject> objects_;
    std::map<int, HGDIOBJ> stock_;
};

}  // namespace platform
