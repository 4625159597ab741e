// The graphics calls of the system: look up the device context, record the
// call in the trace when its window is traced, map the coordinates and hand
// the work to the raster.
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "platform/api/desktop.h"
#include "platform/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/faults.h"
#include "platform/trace/trace_recorder.h"

using platform::TheDesktop;
using platform::TraceOp;
using platform::TraceValue;
namespace gdi = platform::gdi;

namespace {

gdi::DeviceContext* FindDc(HDC dc) { return TheDesktop().dcs().find(dc); }

// Records a call on the context when its window is traced.
void RecordOn(const gdi::DeviceContext& dc, TraceOp op, std::initializer_list<TraceValue> args,
              std::optional<int64_t> result = std::nullopt) {
    auto& trace = TheDesktop().trace();
    if (trace.traces(dc.target.window)) trace.record(op, args, result);
}

// Objects are made and deleted outside any context; their calls are recorded
// whenever a trace runs, as they may be selected into a traced context later.
void RecordObjectCall(TraceOp op, std::initializer_list<TraceValue> args,
                      std::optional<int64_t> result = std::nullopt) {
    auto& trace = TheDesktop().trace();
    if (trace.active()) trace.record(op, args, result);
}

// The entry of a call on a device context: finds the context and records the
// call, then `change(context)` does the call's own work and gives its result.
// An unknown context does nothing and gives `failed`.
template <typename Result, typename Change>
Result OnDc(HDC dc, Result failed, TraceOp op, std::initializer_list<TraceValue> args,
            Change change) {
    gdi::DeviceContext* context = FindDc(dc);
    if (!context) return failed;
    RecordOn(*context, op, args);
    return change(*context);
}

// The entry of a drawing call: as OnDc, then `paint(context, canvas)` draws
// on a canvas of the context's target, which notes every change for
// presenting. False for an unknown context.
template <typename Paint>
bool DrawOnDc(HDC dc, TraceOp op, std::initializer_list<TraceValue> args, Paint paint) {
    return OnDc(dc, false, op, args, [&](gdi::DeviceContext& context) {
        gdi::Canvas canvas(*context.target.surface, context.target.clip, context.target.changed);
        paint(context, canvas);
        return true;
    });
}

// A point of the API in surface pixels.
gdi::Point32 ToSurface(const gdi::DeviceContext& dc, int x, int y) {
    gdi::Point32 p = dc.toDevice(x, y);
    return gdi::Point32{p.x + dc.target.originX, p.y + dc.target.originY};
}

gdi::Box BoxToSurface(const gdi::DeviceContext& dc, int l, int t, int r, int b) {
    gdi::Point32 a = ToSurface(dc, l, t);
    gdi::Point32 c = ToSurface(dc, r, b);
    return gdi::Box{a.x, a.y, c.x, c.y};
}

gdi::Box BoxToSurface(const gdi::DeviceContext& dc, const RECT& rect) {
    return BoxToSurface(dc, rect.left, rect.top, rect.right, rect.bottom);
}

std::vector<gdi::Point32> PointsToSurface(const gdi::DeviceContext& dc, const POINT* points,
                                          SHORT count) {
    std::vector<gdi::Point32> out;
    out.reserve(count > 0 ? count : 0);
    for (SHORT i = 0; i < count; ++i) out.push_back(ToSurface(dc, points[i].x, points[i].y));
    return out;
}

std::span<const POINT> PointList(const POINT* points, SHORT count) {
    return std::span<const POINT>(points, static_cast<size_t>(count));
}

gdi::RasterPen PenOf(const gdi::DeviceContext& dc) {
    auto* o = TheDesktop().gdiObjects().find(dc.pen);
    if (!o) return gdi::RasterPen{PS_NULL, 1, 0};
    gdi::RasterPen pen = gdi::ToRasterPen(std::get<gdi::PenObject>(o->data));
    pen.width = dc.toDeviceWidth(pen.width);
    return pen;
}

// A handle that is no brush paints nothing.
gdi::RasterBrush BrushOf(HGDIOBJ handle) {
    auto* o = TheDesktop().gdiObjects().find(handle);
    if (!o || !std::holds_alternative<gdi::BrushObject>(o->data)) return gdi::RasterBrush{BS_NULL};
    return gdi::ToRasterBrush(std::get<gdi::BrushObject>(o->data));
}

HGDIOBJ CreateObject(gdi::GdiObject object, platform::Fault fault) {
    if (TheDesktop().faults().shouldFail(fault)) return 0;
    return TheDesktop().gdiObjects().create(std::move(object));
}

DWORD PackPoint(gdi::Point32 p) {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// SetViewportOrg and its kin: sets a pair of the context, gives the old one.
DWORD SetPair(HDC dc, TraceOp op, gdi::Point32 gdi::DeviceContext::*member, SHORT x, SHORT y) {
    return OnDc(dc, DWORD{0}, op, {x, y}, [&](gdi::DeviceContext& context) -> DWORD {
        const DWORD previous = PackPoint(context.*member);
        // Extents are taken only in the scaling modes, and never zero.
        if (member == &gdi::DeviceContext::viewportExt || member == &gdi::DeviceContext::windowExt)
            return context.setExtent(member, x, y) ? previous : 0;
        context.*member = gdi::Point32{x, y};
        return previous;
    });
}

}  // namespace

HGDIOBJ GetStockObject(SHORT index) {
    HGDIOBJ h = TheDesktop().gdiObjects().stock(index);
    RecordObjectCall(TraceOp::GetStockObject, {index}, h);
    return h;
}

HPEN CreatePen(SHORT style, SHORT width, COLORREF color) {
    HGDIOBJ h = CreateObject(gdi::GdiObject{gdi::PenObject{style, width, color}},
                             platform::Fault::CreatePen);
    RecordObjectCall(TraceOp::CreatePen, {style, width, color}, h);
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    HGDIOBJ h = CreateObject(gdi::GdiObject{gdi::BrushObject{BS_SOLID, color, 0}},
                             platform::Fault::CreateSolidBrush);
    RecordObjectCall(TraceOp::CreateSolidBrush, {color}, h);
    return h;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    // Pattern and bitmap brushes are not supported, and hatches past the
    // last one the platform knows are refused, as the reference refuses them.
    if (brush->lbStyle > BS_HATCHED) return 0;
    if (brush->lbStyle == BS_HATCHED && (brush->lbHatch < 0 || brush->lbHatch >= 12)) return 0;
    HGDIOBJ h = CreateObject(
        gdi::GdiObject{gdi::BrushObject{brush->lbStyle, brush->lbColor, brush->lbHatch}},
        platform::Fault::CreateBrushIndirect);
    RecordObjectCall(TraceOp::CreateBrushIndirect, {brush->lbStyle, brush->lbColor, brush->lbHatch}, h);
    return h;
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object) {
    auto* dc = FindDc(dcHandle);
    auto& objects = TheDesktop().gdiObjects();
    auto* o = objects.find(object);
    if (!dc || !o) return 0;
    HGDIOBJ& slot = objects.isPen(object) ? dc->pen : dc->brush;
    HGDIOBJ previous = slot;
    if (auto* p = objects.find(previous)) --p->selections;
    ++o->selections;
    slot = object;
    RecordOn(*dc, TraceOp::SelectObject, {object}, previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& objects = TheDesktop().gdiObjects();
    if (objects.find(object)) RecordObjectCall(TraceOp::DeleteObject, {object});
    return objects.remove(object) ? TRUE : FALSE;
}

BOOL Rectangle(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return DrawOnDc(dc, TraceOp::Rectangle, {left, top, right, bottom},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        gdi::DrawRectangle(canvas, PenOf(context), BrushOf(context.brush),
                                           BoxToSurface(context, left, top, right, bottom));
                    });
}

BOOL Ellipse(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return DrawOnDc(dc, TraceOp::Ellipse, {left, top, right, bottom},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        gdi::DrawEllipse(canvas, PenOf(context), BrushOf(context.brush),
                                         BoxToSurface(context, left, top, right, bottom));
                    });
}

BOOL Polyline(HDC dc, const POINT* points, SHORT count) {
    if (!points || count < 0) return FALSE;
    return DrawOnDc(dc, TraceOp::Polyline, {PointList(points, count)},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        auto pts = PointsToSurface(context, points, count);
                        gdi::DrawPolyline(canvas, PenOf(context), pts.data(), count);
                    });
}

BOOL Polygon(HDC dc, const POINT* points, SHORT count) {
    if (!points || count < 0) return FALSE;
    return DrawOnDc(dc, TraceOp::Polygon, {PointList(points, count)},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        auto pts = PointsToSurface(context, points, count);
                        gdi::DrawPolygon(canvas, PenOf(context), BrushOf(context.brush), pts.data(),
                                         count);
                    });
}

DWORD MoveTo(HDC dc, SHORT x, SHORT y) {
    return OnDc(dc, DWORD{0}, TraceOp::MoveTo, {x, y}, [&](gdi::DeviceContext& context) {
        const DWORD previous = PackPoint(context.position);
        context.position = gdi::Point32{x, y};
        return previous;
    });
}

BOOL LineTo(HDC dc, SHORT x, SHORT y) {
    return DrawOnDc(dc, TraceOp::LineTo, {x, y}, [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
        const gdi::Point32 pts[2] = {ToSurface(context, context.position.x, context.position.y),
                                     ToSurface(context, x, y)};
        gdi::DrawPolyline(canvas, PenOf(context), pts, 2);
        context.position = gdi::Point32{x, y};
    });
}

SHORT FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    const bool found = DrawOnDc(dc, TraceOp::FillRect,
                                {rect->left, rect->top, rect->right, rect->bottom, brush},
                                [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                                    gdi::FillBox(canvas, BrushOf(brush), BoxToSurface(context, *rect));
                                });
    return found && TheDesktop().gdiObjects().isBrush(brush) ? 1 : 0;
}

void InvertRect(HDC dc, const RECT* rect) {
    if (!rect) return;
    DrawOnDc(dc, TraceOp::InvertRect, {rect->left, rect->top, rect->right, rect->bottom},
             [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                 gdi::InvertBox(canvas, BoxToSurface(context, *rect));
             });
}

BOOL BitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx,
            SHORT sy, DWORD rop) {
    // Transfers between two different contexts are not needed by the system.
    if (source != dest && source != 0) return FALSE;
    return DrawOnDc(dest, TraceOp::BitBlt, {x, y, width, height, sx, sy, rop},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        const gdi::Point32 d = ToSurface(context, x, y);
                        const gdi::Point32 s = ToSurface(context, sx, sy);
                        const gdi::Point32 extent = context.toDeviceExtent(width, height);
                        gdi::BlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y, rop,
                                        BrushOf(context.brush));
                    });
}

BOOL StretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx,
                SHORT sy, SHORT swidth, SHORT sheight, DWORD rop) {
    if (source != dest && source != 0) return FALSE;
    return DrawOnDc(dest, TraceOp::StretchBlt, {x, y, width, height, sx, sy, swidth, sheight, rop},
                    [&](gdi::DeviceContext& context, gdi::Canvas& canvas) {
                        const gdi::Point32 d = ToSurface(context, x, y);
                        const gdi::Point32 s = ToSurface(context, sx, sy);
                        const gdi::Point32 extent = context.toDeviceExtent(width, height);
                        const gdi::Point32 sextent = context.toDeviceExtent(swidth, sheight);
                        gdi::StretchBlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y,
                                               sextent.x, sextent.y, rop, context.stretchMode,
                                               BrushOf(context.brush));
                    });
}

SHORT SetStretchBltMode(HDC dc, SHORT mode) {
    return OnDc(dc, SHORT{0}, TraceOp::SetStretchBltMode, {mode}, [&](gdi::DeviceContext& context) {
        const SHORT previous = context.stretchMode;
        if (mode >= BLACKONWHITE && mode <= HALFTONE) context.stretchMode = mode;
        return previous;
    });
}

SHORT GetStretchBltMode(HDC dc) {
    auto* context = FindDc(dc);
    return context ? context->stretchMode : 0;
}

SHORT SetMapMode(HDC dc, SHORT mode) {
    return OnDc(dc, SHORT{0}, TraceOp::SetMapMode, {mode},
                [&](gdi::DeviceContext& context) { return context.setMapMode(mode); });
}

DWORD SetViewportOrg(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, TraceOp::SetViewportOrg, &gdi::DeviceContext::viewportOrg, x, y);
}
DWORD SetViewportExt(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, TraceOp::SetViewportExt, &gdi::DeviceContext::viewportExt, x, y);
}
DWORD SetWindowOrg(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, TraceOp::SetWindowOrg, &gdi::DeviceContext::windowOrg, x, y);
}
DWORD SetWindowExt(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, TraceOp::SetWindowExt, &gdi::DeviceContext::windowExt, x, y);
}
