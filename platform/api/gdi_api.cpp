// The graphics calls of the system, on the desktop's device contexts and
// graphics objects.
#include "platform/api/desktop.h"
#include "platform/gdi.h"
#include "platform/gdi/graphics.h"

using platform::TheDesktop;

// The index is one of the stock numbers in platform/gdi.h, where brushes and pens share one
// sequence: 5 is NULL_BRUSH, 6 is WHITE_PEN. The result is therefore the general HGDIOBJ.
HGDIOBJ GetStockObject(SHORT index) { return TheDesktop().graphics().getStockObject(index); }
HPEN CreatePen(SHORT style, SHORT width, COLORREF color) {
    return TheDesktop().graphics().createPen(style, width, color);
}
HBRUSH CreateSolidBrush(COLORREF color) { return TheDesktop().graphics().createSolidBrush(color); }
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) { return TheDesktop().graphics().createBrushIndirect(brush); }
// Returns the object that was selected before. A caller keeps it and selects it back before it
// deletes its own pen or brush, as Windows expects no selected object to be deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return TheDesktop().graphics().selectObject(dc, object); }
BOOL DeleteObject(HGDIOBJ object) { return TheDesktop().graphics().deleteObject(object); }

BOOL Rectangle(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return TheDesktop().graphics().rectangle(dc, left, top, right, bottom);
}
BOOL Ellipse(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom) {
    return TheDesktop().graphics().ellipse(dc, left, top, right, bottom);
}
// The count is of points, not of lines: three points give two lines here, but three sides in
// Polygon, which closes the figure.
BOOL Polyline(HDC dc, const POINT* points, SHORT count) { return TheDesktop().graphics().polyline(dc, points, count); }
BOOL Polygon(HDC dc, const POINT* points, SHORT count) { return TheDesktop().graphics().polygon(dc, points, count); }
// MoveTo sets the current position in the device context, and LineTo draws from there and moves it
// on, so a chain of LineTo calls needs one MoveTo first.
DWORD MoveTo(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().moveTo(dc, x, y); }
BOOL LineTo(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().lineTo(dc, x, y); }
// The brush is passed in and need not be selected. By the Windows contract the right and bottom
// edges are not filled.
SHORT FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return TheDesktop().graphics().fillRect(dc, rect, brush); }
// Inverting the same rectangle twice brings the first picture back, which suits marks that come
// and go.
void InvertRect(HDC dc, const RECT* rect) { TheDesktop().graphics().invertRect(dc, rect); }

BOOL BitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, DWORD rop) {
    return TheDesktop().graphics().bitBlt(dest, x, y, width, height, source, sx, sy, rop);
}
// Source and destination have sizes of their own. When the picture shrinks, the destination's mode
// from SetStretchBltMode decides what becomes of the dropped lines.
BOOL StretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, SHORT swidth,
                SHORT sheight, DWORD rop) {
    return TheDesktop().graphics().stretchBlt(dest, x, y, width, height, source, sx, sy, swidth, sheight, rop);
}
SHORT SetStretchBltMode(HDC dc, SHORT mode) { return TheDesktop().graphics().setStretchBltMode(dc, mode); }
SHORT GetStretchBltMode(HDC dc) { return TheDesktop().graphics().getStretchBltMode(dc); }

// The mode comes first, since in Windows the extents count only in MM_ISOTROPIC and
// MM_ANISOTROPIC. A logical x becomes (x - window origin) * viewport extent / window extent +
// viewport origin: with extents 200 and 100 and both origins 0, x = 10 lands on 20.
SHORT SetMapMode(HDC dc, SHORT mode) { return TheDesktop().graphics().setMapMode(dc, mode); }
DWORD SetViewportOrg(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().setViewportOrg(dc, x, y); }
DWORD SetViewportExt(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().setViewportExt(dc, x, y); }
DWORD SetWindowOrg(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().setWindowOrg(dc, x, y); }
DWORD SetWindowExt(HDC dc, SHORT x, SHORT y) { return TheDesktop().graphics().setWindowExt(dc, x, y); }
