// The graphics interface the system draws with: pens, brushes, stock objects,
// shapes and block transfers on the device context of a window.
#pragma once

#include "platform/types.h"

// Pen styles
#define PS_SOLID 0
// In Windows the broken styles hold for pens one pixel wide, and wider ones are drawn solid.
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
// Draws no outline, so a shape with this pen shows only its filling.
#define PS_NULL 5
// Keeps a thick outline within the shape's bounding rectangle instead of centring it on the edge.
#define PS_INSIDEFRAME 6

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
// The hatch numbers have meaning only together with BS_HATCHED. They start at 0 again, so they
// must not be mixed up with the styles above.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
// The pens go on where the brushes end, so that one index to GetStockObject names either kind.
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

// Stretch modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
// The STRETCH_ names are second names for the same three values, so code may test for either.
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define HALFTONE 4

// Mapping modes
#define MM_TEXT 1
// MM_LOMETRIC to MM_TWIPS have fixed physical units and a y axis that points up, unlike MM_TEXT,
// where a unit is a pixel and y grows downwards. An inch is 254 units in MM_LOMETRIC and 1440 in
// MM_TWIPS.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// Scales x and y alike, whereas MM_ANISOTROPIC lets the two extents differ freely.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Raster operations used by name
#define SRCCOPY 0x00CC0020UL
// The third byte from the right is the truth table of the operation, built from pattern 0xF0,
// source 0xCC and destination 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, SRCAND is 0xCC & 0xAA = 0x88,
// and SRCINVERT is 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
#define PATCOPY 0x00F00021UL
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
// The table 0x55 is the inverse of the destination's 0xAA. Like PATCOPY, PATINVERT, BLACKNESS and
// WHITENESS it does not depend on a source.
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

HGDIOBJ GetStockObject(SHORT index);
HPEN CreatePen(SHORT style, SHORT width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

BOOL Rectangle(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom);
BOOL Ellipse(HDC dc, SHORT left, SHORT top, SHORT right, SHORT bottom);
BOOL Polyline(HDC dc, const POINT* points, SHORT count);
BOOL Polygon(HDC dc, const POINT* points, SHORT count);
DWORD MoveTo(HDC dc, SHORT x, SHORT y);
BOOL LineTo(HDC dc, SHORT x, SHORT y);
SHORT FillRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);

BOOL BitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, DWORD rop);
BOOL StretchBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT sx, SHORT sy, SHORT swidth,
                SHORT sheight, DWORD rop);
SHORT SetStretchBltMode(HDC dc, SHORT mode);
SHORT GetStretchBltMode(HDC dc);

SHORT SetMapMode(HDC dc, SHORT mode);
// The viewport calls count in device units, the window calls in logical units. By the Windows
// contract the DWORD returned packs the old pair, x in the low word and y in the high word.
DWORD SetViewportOrg(HDC dc, SHORT x, SHORT y);
DWORD SetViewportExt(HDC dc, SHORT x, SHORT y);
DWORD SetWindowOrg(HDC dc, SHORT x, SHORT y);
DWORD SetWindowExt(HDC dc, SHORT x, SHORT y);
