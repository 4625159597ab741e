/*
 * Turns GDI-style calls on a device context handle into raster operations on the surface behind
 * it. Setters go through onDc, which looks the handle up, records the arguments and then runs a
 * lambda on the context; drawing calls go through drawOnDc, which adds a canvas to the same path.
 * Contexts name their pen and brush by handle, and the handles are resolved at the moment of
 * drawing, so selecting an object affects only later calls. Creating, selecting and deleting
 * objects bypass onDc, because they record under other conditions or together with a result.
 */
#include "platform/gdi/graphics.h"

#include <span>
#include <vector>

#include "platform/gdi/raster.h"

namespace platform::gdi {

namespace {

// A point of the API in surface pixels.
Point32 ToSurface(const DeviceContext& dc, int x, int y) {
    // The target's origin is added after the mapping, so it is never scaled: a device point of (5,
    // 7) on a target at (100, 50) becomes (105, 57).
    Point32 p = dc.toDevice(x, y);
    return Point32{p.x + dc.target.originX, p.y + dc.target.originY};
}

// Maps both corners instead of one corner and a size, so two boxes that share an edge in API
// coordinates share it on the surface too. The corners keep the order given; nothing here sorts
// them.
Box BoxToSurface(const DeviceContext& dc, int l, int t, int r, int b) {
    Point32 a = ToSurface(dc, l, t);
    Point32 c = ToSurface(dc, r, b);
    return Box{a.x, a.y, c.x, c.y};
}

Box BoxToSurface(const DeviceContext& dc, const RECT& rect) {
    return BoxToSurface(dc, rect.left, rect.top, rect.right, rect.bottom);
}

std::vector<Point32> PointsToSurface(const DeviceContext& dc, const POINT* points, SHORT count) {
    std::vector<Point32> out;
    // A negative count converted to size_t would be enormous and make reserve throw; the loop
    // below already does nothing for it.
    out.reserve(count > 0 ? count : 0);
    for (SHORT i = 0; i < count; ++i) out.push_back(ToSurface(dc, points[i].x, points[i].y));
    return out;
}

// The count must not be negative, as the cast would turn it into a huge length; polyline and
// polygon check it before they build the list.
std::span<const POINT> PointList(const POINT* points, SHORT count) {
    return std::span<const POINT>(points, static_cast<size_t>(count));
}

// Packs x into the low word and y into the high word, keeping the low 16 bits of each: (3, 4)
// gives 0x00040003 and (-1, 2) gives 0x0002FFFF.
DWORD PackPoint(Point32 p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

}  // namespace

void Graphics::recordOn(const DeviceContext& dc, TraceOp op, std::initializer_list<TraceValue> args,
                        std::optional<int64_t> result) {
    if (trace_.traces(dc.target.window)) trace_.record(op, args, result);
}

void Graphics::recordObjectCall(TraceOp op, std::initializer_list<TraceValue> args, std::optional<int64_t> result) {
    if (trace_.active()) trace_.record(op, args, result);
}

template <typename Result, typename Change>
Result Graphics::onDc(HDC dc, Result failed, TraceOp op, std::initializer_list<TraceValue> args, Change change) {
    // The lookup comes before the recording, so a call on an unknown context leaves no trace
    // entry. The entry is made before the change runs and carries no result, so it appears even if
    // the change then refuses the value.
    DeviceContext* context = dcs_.find(dc);
    if (!context) return failed;
    recordOn(*context, op, args);
    return change(*context);
}

template <typename Paint>
bool Graphics::drawOnDc(HDC dc, TraceOp op, std::initializer_list<TraceValue> args, Paint paint) {
    return onDc(dc, false, op, args, [&](DeviceContext& context) {
        Canvas canvas(*context.target.surface, context.target.clip, context.target.changed);
        paint(context, canvas);
        // True says only that the context was found; a shape that is clipped away entirely still
        // counts as drawn.
        return true;
    });
}

RasterPen Graphics::penOf(const DeviceContext& dc) {
    auto* o = objects_.find(dc.pen);
    if (!o) return RasterPen{PS_NULL, 1, 0};
    RasterPen pen = ToRasterPen(std::get<PenObject>(o->data));
    // Pen widths are stored in API units and scaled here on each use, so a changed mapping also
    // changes the thickness of a pen already selected.
    pen.width = dc.toDeviceWidth(pen.width);
    return pen;
}

RasterBrush Graphics::brushOf(HGDIOBJ handle) {
    auto* o = objects_.find(handle);
    // The handle may come straight from a caller, as in fillRect, and std::get would throw on a
    // pen, so the kind is tested first.
    if (!o || !std::holds_alternative<BrushObject>(o->data)) return RasterBrush{BS_NULL};
    return ToRasterBrush(std::get<BrushObject>(o->data));
}

HGDIOBJ Graphics::createObject(GdiObject object, Fault fault) {
    // A simulated failure is decided before the table is touched, so no object is left behind; the
    // caller then records the 0 as the call's result.
    if (faults_.shouldFail(fault)) return 0;
    return objects_.create(std::move(object));
}

DWORD Graphics::setPair(HDC dc, TraceOp op, Point32 DeviceContext::*member, SHORT x, SHORT y) {
    return onDc(dc, DWORD{0}, op, {x, y}, [&](DeviceContext& context) -> DWORD {
        // The old pair is packed before either branch below can overwrite it.
        const DWORD previous = PackPoint(context.*member);
        // Extents are taken only in the scaling modes, and never zero.
        if (member == &DeviceContext::viewportExt || member == &DeviceContext::windowExt)
            return context.setExtent(member, x, y) ? previous : 0;
        context.*member = Point32{x, y};
        return previous;
    });
}

HGDIOBJ Graphics::getStockObject(SHORT index) {
    HGDIOBJ h = objects_.stock(index);
    recordObjectCall(TraceOp::GetStockObject, {index}, h);
    return h;
}

HPEN Graphics::createPen(SHORT style, SHORT width, COLORREF color) {
    HGDIOBJ h = createObject(GdiObject{PenObject{style, width, color}}, Fault::CreatePen);
    // SelectObject records no more than a handle, so this entry, with the handle as its result, is
    // what ties that handle to a style, width and colour.
    recordObjectCall(TraceOp::CreatePen, {style, width, color}, h);
    return h;
}

HBRUSH Graphics::createSolidBrush(COLORREF color) {
    HGDIOBJ h = createObject(GdiObject{BrushObject{BS_SOLID, color, 0}}, Fault::CreateSolidBrush);
    recordObjectCall(TraceOp::CreateSolidBrush, {color}, h);
    return h;
}

HBRUSH Graphics::createBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    // Pattern and bitmap brushes are not supported, and hatches past the
    // last one the platform knows are refused, as the reference refuses them.
    if (brush->lbStyle > BS_HATCHED) return 0;
    // The hatch is tested for hatched brushes only: 11 passes and 12 is refused, while a solid
    // brush may carry any value there. Refused brushes return before the recording.
    if (brush->lbStyle == BS_HATCHED && (brush->lbHatch < 0 || brush->lbHatch >= 12)) return 0;
    HGDIOBJ h = createObject(GdiObject{BrushObject{brush->lbStyle, brush->lbColor, brush->lbHatch}},
                             Fault::CreateBrushIndirect);
    recordObjectCall(TraceOp::CreateBrushIndirect, {brush->lbStyle, brush->lbColor, brush->lbHatch}, h);
    return h;
}

HGDIOBJ Graphics::selectObject(HDC dcHandle, HGDIOBJ object) {
    auto* dc = dcs_.find(dcHandle);
    auto* o = objects_.find(object);
    if (!dc || !o) return 0;
    // Pens go to the pen slot and any other object to the brush slot; penOf relies on this, since
    // it takes the pen's data without testing its kind.
    HGDIOBJ& slot = objects_.isPen(object) ? dc->pen : dc->brush;
    HGDIOBJ previous = slot;
    // The old object gives up its selection before the new one gains its own, so selecting the
    // object already in the slot leaves its count unchanged.
    if (auto* p = objects_.find(previous)) --p->selections;
    ++o->selections;
    slot = object;
    recordOn(*dc, TraceOp::SelectObject, {object}, previous);
    return previous;
}

BOOL Graphics::deleteObject(HGDIOBJ object) {
    // The lookup must precede the removal, or a deleted object would no longer be found and go
    // unrecorded. The entry is made whether or not the removal then succeeds.
    if (objects_.find(object)) recordObjectCall(TraceOp::DeleteObject, {object});
    return objects_.remove(object) ? TRUE : FALSE;
}

BOOL Graphics::rectangle(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return drawOnDc(dc, TraceOp::Rectangle, {left, top, right, bottom}, [&](DeviceContext& context, Canvas& canvas) {
        DrawRectangle(canvas, penOf(context), brushOf(context.brush), BoxToSurface(context, left, top, right, bottom));
    });
}

BOOL Graphics::ellipse(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return drawOnDc(dc, TraceOp::Ellipse, {left, top, right, bottom}, [&](DeviceContext& context, Canvas& canvas) {
        DrawEllipse(canvas, penOf(context), brushOf(context.brush), BoxToSurface(context, left, top, right, bottom));
    });
}

BOOL Graphics::polyline(HDC dc, const POINT* points, SHORT count) {
    // Checked before drawOnDc because the trace arguments already read the points. A count of zero
    // is let through and gives an empty list.
    if (!points || count < 0) return FALSE;
    return drawOnDc(dc, TraceOp::Polyline, {PointList(points, count)}, [&](DeviceContext& context, Canvas& canvas) {
        auto pts = PointsToSurface(context, points, count);
        DrawPolyline(canvas, penOf(context), pts.data(), count);
    });
}

BOOL Graphics::polygon(HDC dc, const POINT* points, SHORT count) {
    if (!points || count < 0) return FALSE;
    return drawOnDc(dc, TraceOp::Polygon, {PointList(points, count)}, [&](DeviceContext& context, Canvas& canvas) {
        auto pts = PointsToSurface(context, points, count);
        DrawPolygon(canvas, penOf(context), brushOf(context.brush), pts.data(), count);
    });
}

DWORD Graphics::moveTo(HDC dc, SHORT x, SHORT y) {
    return onDc(dc, DWORD{0}, TraceOp::MoveTo, {x, y}, [&](DeviceContext& context) {
        const DWORD previous = PackPoint(context.position);
        // The position is stored unmapped, in API coordinates; lineTo maps it when it draws.
        context.position = Point32{x, y};
        return previous;
    });
}

BOOL Graphics::lineTo(HDC dc, SHORT x, SHORT y) {
    return drawOnDc(dc, TraceOp::LineTo, {x, y}, [&](DeviceContext& context, Canvas& canvas) {
        // The start is mapped with the mapping in force now, not the one at the time of moveTo.
        // Both ends are taken before the position moves on to the new point.
        const Point32 pts[2] = {ToSurface(context, context.position.x, context.position.y), ToSurface(context, x, y)};
        DrawPolyline(canvas, penOf(context), pts, 2);
        context.position = Point32{x, y};
    });
}

SHORT Graphics::fillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    const bool found = drawOnDc(
        dc, TraceOp::FillRect, {rect->left, rect->top, rect->right, rect->bottom, brush},
        [&](DeviceContext& context, Canvas& canvas) { FillBox(canvas, brushOf(brush), BoxToSurface(context, *rect)); });
    // With a handle that is no brush the call is still recorded and runs with a null brush, but
    // the result is 0.
    return found && objects_.isBrush(brush) ? 1 : 0;
}

void Graphics::invertRect(HDC dc, const RECT* rect) {
    // The argument list below reads the rectangle, even for an unknown context, so null has to be
    // turned away first.
    if (!rect) return;
    drawOnDc(dc, TraceOp::InvertRect, {rect->left, rect->top, rect->right, rect->bottom},
             [&](DeviceContext& context, Canvas& canvas) { InvertBox(canvas, BoxToSurface(context, *rect)); });
}

BOOL Graphics::bitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy,
                      DWORD rop) {
    // Transfers between two different contexts are not needed by the system.
    if (source != dest && source != 0) return FALSE;
    // The source is always the destination's own surface, so its position goes through the same
    // mapping. A source of 0 is accepted too, which suits raster operations that use no source,
    // such as PATBLT.
    return drawOnDc(dest, TraceOp::BitBlt, {x, y, width, height, sx, sy, rop},
                    [&](DeviceContext& context, Canvas& canvas) {
                        const Point32 d = ToSurface(context, x, y);
                        const Point32 s = ToSurface(context, sx, sy);
                        const Point32 extent = context.toDeviceExtent(width, height);
                        BlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y, rop, brushOf(context.brush));
                    });
}

BOOL Graphics::stretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy,
                          SHORT swidth, SHORT sheight, DWORD rop) {
    if (source != dest && source != 0) return FALSE;
    return drawOnDc(dest, TraceOp::StretchBlt, {x, y, width, height, sx, sy, swidth, sheight, rop},
                    [&](DeviceContext& context, Canvas& canvas) {
                        const Point32 d = ToSurface(context, x, y);
                        const Point32 s = ToSurface(context, sx, sy);
                        const Point32 extent = context.toDeviceExtent(width, height);
                        // Both sizes are mapped separately, and the raster gets the stretch as the
                        // relation between them: a source width of 10 and a width of 20 ask for a
                        // doubling.
                        const Point32 sextent = context.toDeviceExtent(swidth, sheight);
                        StretchBlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y, sextent.x, sextent.y, rop,
                                          context.stretchMode, brushOf(context.brush));
                    });
}

SHORT Graphics::setStretchBltMode(HDC dc, SHORT mode) {
    return onDc(dc, SHORT{0}, TraceOp::SetStretchBltMode, {mode}, [&](DeviceContext& context) {
        const SHORT previous = context.stretchMode;
        // A mode out of range is ignored, yet the call still returns the current mode as the
        // previous one, so success cannot be read from the result.
        if (mode >= BLACKONWHITE && mode <= HALFTONE) context.stretchMode = mode;
        return previous;
    });
}

// Changes nothing and looks the context up directly, so it leaves no trace entry.
SHORT Graphics::getStretchBltMode(HDC dc) {
    auto* context = dcs_.find(dc);
    return context ? context->stretchMode : 0;
}

SHORT Graphics::setMapMode(HDC dc, SHORT mode) {
    return onDc(dc, SHORT{0}, TraceOp::SetMapMode, {mode},
                [&](DeviceContext& context) { return context.setMapMode(mode); });
}

DWORD Graphics::setViewportOrg(HDC dc, SHORT x, SHORT y) {
    return setPair(dc, TraceOp::SetViewportOrg, &DeviceContext::viewportOrg, x, y);
}
// Unlike the origins, an extent can be refused, so 0 comes back for a refused pair as well as for
// an unknown context.
DWORD Graphics::setViewportExt(HDC dc, SHORT x, SHORT y) {
    return setPair(dc, TraceOp::SetViewportExt, &DeviceContext::viewportExt, x, y);
}
DWORD Graphics::setWindowOrg(HDC dc, SHORT x, SHORT y) {
    return setPair(dc, TraceOp::SetWindowOrg, &DeviceContext::windowOrg, x, y);
}
DWORD Graphics::setWindowExt(HDC dc, SHORT x, SHORT y) {
    return setPair(dc, TraceOp::SetWindowExt, &DeviceContext::windowExt, x, y);
}

}  // namespace platform::gdi
