// The mirrored figures: batches of random lines, triangles, hollow
// rectangles and hollow ellipses, each drawn in all four quadrants.
#pragma once

#include "platform/types.h"

extern SHORT FigureCount;

void DrawFigureBatch(HWND window);
void DrawMirroredFigure(HDC dc, const RECT* client);
void DrawMirroredPolyline(HDC dc, const RECT* client, POINT* points, SHORT count);
void DrawMirroredRectangle(HDC dc, const RECT* client, SHORT x1, SHORT y1, SHORT x2, SHORT y2);
void DrawMirroredEllipse(HDC dc, const RECT* client, SHORT x1, SHORT y1, SHORT x2, SHORT y2);
void RandomBox(const RECT* client, SHORT* x1, SHORT* y1, SHORT* x2, SHORT* y2);
