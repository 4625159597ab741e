// The graphics calls of the system: look up the device context, record the
// call in the trace when its window is traced, map the coordinates and hand
// the work to the raster.
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/trace.h"
#include "platform/kernel/faults.h"

using platform::TheDesktop;
using platform::TraceRecorder;
namespace gdi = platform::gdi;

namespace {

gdi::DeviceContext* FindDc(HDC dc) { return TheDesktop().dcs().find(dc); }

bool Traced(const gdi::DeviceContext* dc) { return TheDesktop().trace().traces(dc->target.window); }

void Record(const std::string& text) { TheDesktop().trace().line(text); }

// Object creation is recorded whenever a trace runs: the objects may be
// selected into a traced context later.
void RecordCreation(const std::string& call, HGDIOBJ result) {
    auto& trace = TheDesktop().trace();
    if (trace.active()) trace.line(call + " -> " + TraceRecorder::name(result));
}

std::string Args(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += " " + std::to_string(v);
    return s;
}

gdi::Canvas CanvasOf(gdi::DeviceContext& dc) {
    return gdi::Canvas(*dc.target.surface, dc.target.clip);
}

void NoteChanged(gdi::DeviceContext& dc, const gdi::Canvas& canvas) {
    if (dc.target.changed) dc.target.changed->add(canvas.changed());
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

gdi::PenSpec PenOf(const gdi::DeviceContext& dc) {
    auto* o = TheDesktop().gdiObjects().find(dc.pen);
    if (!o) return gdi::PenSpec{PS_NULL, 1, 0};
    gdi::PenSpec pen = gdi::ToPenSpec(std::get<gdi::PenObject>(o->data));
    pen.width = dc.toDeviceWidth(pen.width);
    return pen;
}

gdi::BrushSpec BrushOf(HGDIOBJ handle) {
    auto* o = TheDesktop().gdiObjects().find(handle);
    if (!o || !std::holds_alternative<gdi::BrushObject>(o->data)) return gdi::BrushSpec{BS_NULL};
    return gdi::ToBrushSpec(std::get<gdi::BrushObject>(o->data));
}

HGDIOBJ CreateObject(gdi::GdiObject object, platform::Fault fault) {
    if (TheDesktop().faults().shouldFail(fault)) return 0;
    return TheDesktop().gdiObjects().create(std::move(object));
}

std::vector<gdi::Point32> PointsToSurface(const gdi::DeviceContext& dc, const POINT* points,
                                          SHORT count) {
    std::vector<gdi::Point32> out;
    out.reserve(count > 0 ? count : 0);
    for (SHORT i = 0; i < count; ++i) out.push_back(ToSurface(dc, points[i].x, points[i].y));
    return out;
}

std::string PointList(const POINT* points, SHORT count) {
    std::string s = " " + std::to_string(count);
    for (SHORT i = 0; i < count; ++i)
        s += " " + std::to_string(points[i].x) + " " + std::to_string(points[i].y);
    return s;
}

}  // namespace

HGDIOBJ GetStockObject(SHORT index) {
    HGDIOBJ h = TheDesktop().gdiObjects().stock(index);
    RecordCreation("GetStockObject " + std::to_string(index), h);
    return h;
}

HPEN CreatePen(SHORT style, SHORT width, COLORREF color) {
    HGDIOBJ h = CreateObject(gdi::GdiObject{gdi::PenObject{style, width, color}},
                             platform::Fault::CreatePen);
    RecordCreation("CreatePen" + Args({style, width}) + " " + TraceRecorder::hex(color), h);
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    HGDIOBJ h = CreateObject(gdi::GdiObject{gdi::BrushObject{BS_SOLID, color, 0}},
                             platform::Fault::CreateSolidBrush);
    RecordCreation("CreateSolidBrush " + TraceRecorder::hex(color), h);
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
    RecordCreation("CreateBrushIndirect " + std::to_string(brush->lbStyle) + " " +
                       TraceRecorder::hex(brush->lbColor) + " " + std::to_string(brush->lbHatch),
                   h);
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
    if (Traced(dc)) Record("SelectObject " + TraceRecorder::name(object) + " -> " +
                           TraceRecorder::name(previous));
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& trace = TheDesktop().trace();
    if (trace.active() && TheDesktop().gdiObjects().find(object))
        trace.line("DeleteObject " + TraceRecorder::name(object));
    return TheDesktop().gdiObjects().remove(object) ? TRUE : FALSE;
}

BOOL Rectangle(HDC dcHandle, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return FALSE;
    if (Traced(dc)) Record("Rectangle" + Args({left, top, right, bottom}));
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::DrawRectangle(canvas, PenOf(*dc), BrushOf(dc->brush),
                       BoxToSurface(*dc, left, top, right, bottom));
    NoteChanged(*dc, canvas);
    return TRUE;
}

BOOL Ellipse(HDC dcHandle, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return FALSE;
    if (Traced(dc)) Record("Ellipse" + Args({left, top, right, bottom}));
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::DrawEllipse(canvas, PenOf(*dc), BrushOf(dc->brush),
                     BoxToSurface(*dc, left, top, right, bottom));
    NoteChanged(*dc, canvas);
    return TRUE;
}

BOOL Polyline(HDC dcHandle, const POINT* points, SHORT count) {
    auto* dc = FindDc(dcHandle);
    if (!dc || !points || count < 0) return FALSE;
    if (Traced(dc)) Record("Polyline" + PointList(points, count));
    auto pts = PointsToSurface(*dc, points, count);
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::DrawPolyline(canvas, PenOf(*dc), pts.data(), count);
    NoteChanged(*dc, canvas);
    return TRUE;
}

BOOL Polygon(HDC dcHandle, const POINT* points, SHORT count) {
    auto* dc = FindDc(dcHandle);
    if (!dc || !points || count < 0) return FALSE;
    if (Traced(dc)) Record("Polygon" + PointList(points, count));
    auto pts = PointsToSurface(*dc, points, count);
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::DrawPolygon(canvas, PenOf(*dc), BrushOf(dc->brush), pts.data(), count);
    NoteChanged(*dc, canvas);
    return TRUE;
}

DWORD MoveTo(HDC dcHandle, SHORT x, SHORT y) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return 0;
    if (Traced(dc)) Record("MoveTo" + Args({x, y}));
    DWORD previous = static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->position.x),
                                                 static_cast<WORD>(dc->position.y)));
    dc->position = gdi::Point32{x, y};
    return previous;
}

BOOL LineTo(HDC dcHandle, SHORT x, SHORT y) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return FALSE;
    if (Traced(dc)) Record("LineTo" + Args({x, y}));
    gdi::Point32 pts[2] = {ToSurface(*dc, dc->position.x, dc->position.y), ToSurface(*dc, x, y)};
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::DrawPolyline(canvas, PenOf(*dc), pts, 2);
    NoteChanged(*dc, canvas);
    dc->position = gdi::Point32{x, y};
    return TRUE;
}

SHORT FillRect(HDC dcHandle, const RECT* rect, HBRUSH brush) {
    auto* dc = FindDc(dcHandle);
    if (!dc || !rect) return 0;
    if (Traced(dc))
        Record("FillRect" + Args({rect->left, rect->top, rect->right, rect->bottom}) + " " +
               TraceRecorder::name(brush));
    if (!TheDesktop().gdiObjects().isBrush(brush)) return 0;
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::FillBox(canvas, BrushOf(brush),
                 BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom));
    NoteChanged(*dc, canvas);
    return 1;
}

void InvertRect(HDC dcHandle, const RECT* rect) {
    auto* dc = FindDc(dcHandle);
    if (!dc || !rect) return;
    if (Traced(dc)) Record("InvertRect" + Args({rect->left, rect->top, rect->right, rect->bottom}));
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::InvertBox(canvas, BoxToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom));
    NoteChanged(*dc, canvas);
}

BOOL BitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx,
            SHORT sy, DWORD rop) {
    auto* dc = FindDc(dest);
    if (!dc) return FALSE;
    // Transfers between two different contexts are not needed by the system.
    if (source != dest && source != 0) return FALSE;
    if (Traced(dc))
        Record("BitBlt" + Args({x, y, width, height, sx, sy}) + " " + TraceRecorder::hex(rop));
    gdi::Point32 d = ToSurface(*dc, x, y);
    gdi::Point32 s = ToSurface(*dc, sx, sy);
    gdi::Point32 extent = dc->toDeviceExtent(width, height);
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::BlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y, rop, BrushOf(dc->brush));
    NoteChanged(*dc, canvas);
    return TRUE;
}

BOOL StretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx,
                SHORT sy, SHORT swidth, SHORT sheight, DWORD rop) {
    auto* dc = FindDc(dest);
    if (!dc) return FALSE;
    if (source != dest && source != 0) return FALSE;
    if (Traced(dc))
        Record("StretchBlt" + Args({x, y, width, height, sx, sy, swidth, sheight}) + " " +
               TraceRecorder::hex(rop));
    gdi::Point32 d = ToSurface(*dc, x, y);
    gdi::Point32 s = ToSurface(*dc, sx, sy);
    gdi::Point32 extent = dc->toDeviceExtent(width, height);
    gdi::Point32 sextent = dc->toDeviceExtent(swidth, sheight);
    gdi::Canvas canvas = CanvasOf(*dc);
    gdi::StretchBlitWithin(canvas, d.x, d.y, extent.x, extent.y, s.x, s.y, sextent.x, sextent.y, rop,
                           dc->stretchMode, BrushOf(dc->brush));
    NoteChanged(*dc, canvas);
    return TRUE;
}

SHORT SetStretchBltMode(HDC dcHandle, SHORT mode) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return 0;
    if (Traced(dc)) Record("SetStretchBltMode " + std::to_string(mode));
    SHORT previous = dc->stretchMode;
    if (mode >= BLACKONWHITE && mode <= HALFTONE) dc->stretchMode = mode;
    return previous;
}

SHORT GetStretchBltMode(HDC dcHandle) {
    auto* dc = FindDc(dcHandle);
    return dc ? dc->stretchMode : 0;
}

SHORT SetMapMode(HDC dcHandle, SHORT mode) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return 0;
    if (Traced(dc)) Record("SetMapMode " + std::to_string(mode));
    return dc->setMapMode(mode);
}

namespace {
DWORD SetPair(HDC dcHandle, const char* call, gdi::Point32 gdi::DeviceContext::*member, SHORT x,
              SHORT y) {
    auto* dc = FindDc(dcHandle);
    if (!dc) return 0;
    if (Traced(dc)) Record(std::string(call) + Args({x, y}));
    gdi::Point32& p = dc->*member;
    DWORD previous =
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    if (member == &gdi::DeviceContext::viewportExt || member == &gdi::DeviceContext::windowExt) {
        if (!dc->setExtent(member, x, y)) return 0;
    } else {
        p = gdi::Point32{x, y};
    }
    return previous;
}
}  // namespace

DWORD SetViewportOrg(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, "SetViewportOrg", &gdi::DeviceContext::viewportOrg, x, y);
}
DWORD SetViewportExt(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, "SetViewportExt", &gdi::DeviceContext::viewportExt, x, y);
}
DWORD SetWindowOrg(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, "SetWindowOrg", &gdi::DeviceContext::windowOrg, x, y);
}
DWORD SetWindowExt(HDC dc, SHORT x, SHORT y) {
    return SetPair(dc, "SetWindowExt", &gdi::DeviceContext::windowExt, x, y);
}
