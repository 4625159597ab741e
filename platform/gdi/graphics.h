// The graphics calls of the system on the tables they work with: each finds
// its device context, records the call in the drawing trace when the
// context's window is traced, maps the coordinates and hands the work to
// the raster. The exported calls (gdi.h) wrap these; the window manager
// uses them too, so that its drawing is traced as the module's is.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/faults.h"
#include "platform/trace/trace_recorder.h"

namespace platform::gdi {

class Graphics {
public:
    Graphics(DcTable& dcs, GdiObjectTable& objects, TraceRecorder& trace, FaultSwitchboard& faults)
        : dcs_(dcs), objects_(objects), trace_(trace), faults_(faults) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    DcTable& dcs() { return dcs_; }
    GdiObjectTable& objects() { return objects_; }

    HGDIOBJ getStockObject(SHORT index);
    HPEN createPen(SHORT style, SHORT width, COLORREF color);
    HBRUSH createSolidBrush(COLORREF color);
    HBRUSH createBrushIndirect(const LOGBRUSH* brush);
    HGDIOBJ selectObject(HDC dc, HGDIOBJ object);
    BOOL deleteObject(HGDIOBJ object);

    BOOL rectangle(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom);
    BOOL ellipse(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom);
    BOOL polyline(HDC dc, const POINT* points, SHORT count);
    BOOL polygon(HDC dc, const POINT* points, SHORT count);
    DWORD moveTo(HDC dc, SHORT x, SHORT y);
    BOOL lineTo(HDC dc, SHORT x, SHORT y);
    SHORT fillRect(HDC dc, const RECT* rect, HBRUSH brush);
    void invertRect(HDC dc, const RECT* rect);

    BOOL bitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, DWORD rop);
    BOOL stretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, SHORT swidth,
                    SHORT sheight, DWORD rop);
    SHORT setStretchBltMode(HDC dc, SHORT mode);
    SHORT getStretchBltMode(HDC dc);

    SHORT setMapMode(HDC dc, SHORT mode);
    DWORD setViewportOrg(HDC dc, SHORT x, SHORT y);
    DWORD setViewportExt(HDC dc, SHORT x, SHORT y);
    DWORD setWindowOrg(HDC dc, SHORT x, SHORT y);
    DWORD setWindowExt(HDC dc, SHORT x, SHORT y);

private:
    // Records a call on the context when its window is traced.
    void recordOn(const DeviceContext& dc, TraceOp op, std::initializer_list<TraceValue> args,
                  std::optional<int64_t> result = std::nullopt);
    // Objects are made and deleted outside any context; their calls are
    // recorded whenever a trace runs, as they may be selected into a traced
    // context later.
    void recordObjectCall(TraceOp op, std::initializer_list<TraceValue> args,
                          std::optional<int64_t> result = std::nullopt);
    // The entry of a call on a device context: finds the context and records
    // the call, then `change(context)` does the call's own work and gives its
    // result. An unknown context does nothing and gives `failed`.
    template <typename Result, typename Change>
    Result onDc(HDC dc, Result failed, TraceOp op, std::initializer_list<TraceValue> args, Change change);
    // The entry of a drawing call: as onDc, then `paint(context, canvas)`
    // draws on a canvas of the context's target, which notes every change
    // for presenting. False for an unknown context.
    template <typename Paint>
    bool drawOnDc(HDC dc, TraceOp op, std::initializer_list<TraceValue> args, Paint paint);
    RasterPen penOf(const DeviceContext& dc);
    // A handle that is no brush paints nothing.
    RasterBrush brushOf(HGDIOBJ handle);
    HGDIOBJ createObject(GdiObject object, Fault fault);
    // SetViewportOrg and its kin: sets a pair of the context, gives the old one.
    DWORD setPair(HDC dc, TraceOp op, Point32 DeviceContext::*member, SHORT x, SHORT y);

    DcTable& dcs_;
    GdiObjectTable& objects_;
    TraceRecorder& trace_;
    FaultSwitchboard& faults_;
};

}  // namespace platform::gdi
