// One batch of one to five random figures per timer tick, mirrored about
// both centre lines of the window; the window is cleared to black once
// "usedObjects" figures have piled up.
#include "saver/figures.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "saver/random.h"
#include "settings/settings_store.h"

#define FIGURE_LINE 0
#define FIGURE_TRIANGLE 1
#define FIGURE_RECTANGLE 2
#define FIGURE_ELLIPSE 3

SHORT FigureCount;

static void InitFigureData(void) { FigureCount = 0; }
INSTANCE_DATA(InitFigureData);

static const LOGBRUSH HollowBrush = {BS_HOLLOW, 0, HS_CROSS};

void DrawFigureBatch(HWND window) {
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    if (FigureCount >= UsedObjectsSetting) {
        FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
        FigureCount = 0;
    }
    SHORT count = NextRandom() % 5 + 1;
    for (SHORT i = 0; i < count; i++) DrawMirroredFigure(dc, &client);
    FigureCount += count;
    ReleaseDC(window, dc);
}

void DrawMirroredFigure(HDC dc, const RECT* client) {
    SHORT red = NextRandom() % 256;
    SHORT green = NextRandom() % 256;
    SHORT blue = NextRandom() % 256;
    SHORT width = NextRandom() % 5 + 1;
    HPEN pen = CreatePen(PS_SOLID, width, RGB((BYTE)red, (BYTE)green, (BYTE)blue));
    HGDIOBJ oldPen = SelectObject(dc, pen);

    SHORT xRange = client->right - client->left + 1;
    SHORT yRange = client->bottom - client->top + 1;
    POINT points[4];
    SHORT x1, y1, x2, y2;
    HBRUSH brush;
    HGDIOBJ oldBrush;

    SHORT kind = NextRandom() % 4;
    switch (kind) {
    case FIGURE_LINE:
        points[0].x = NextRandom() % xRange;
        points[0].y = NextRandom() % yRange;
        points[1].x = NextRandom() % xRange;
        points[1].y = NextRandom() % yRange;
        DrawMirroredPolyline(dc, client, points, 2);
        break;
    case FIGURE_TRIANGLE:
        for (SHORT i = 0; i < 3; i++) {
            points[i].x = NextRandom() % xRange;
            points[i].y = NextRandom() % yRange;
        }
        points[3] = points[0];
        DrawMirroredPolyline(dc, client, points, 4);
        break;
    case FIGURE_RECTANGLE:
    case FIGURE_ELLIPSE:
        brush = CreateBrushIndirect(&HollowBrush);
        oldBrush = SelectObject(dc, brush);
        RandomBox(client, &x1, &y1, &x2, &y2);
        if (kind == FIGURE_RECTANGLE) DrawMirroredRectangle(dc, client, x1, y1, x2, y2);
        else DrawMirroredEllipse(dc, client, x1, y1, x2, y2);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        break;
    }

    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawMirroredPolyline(HDC dc, const RECT* client, POINT* points, SHORT count) {
    SHORT i;
    Polyline(dc, points, count);
    for (i = 0; i < count; i++) points[i].x = client->right - points[i].x;
    Polyline(dc, points, count);
    for (i = 0; i < count; i++) points[i].y = client->bottom - points[i].y;
    Polyline(dc, points, count);
    for (i = 0; i < count; i++) points[i].x = client->right - points[i].x;
    Polyline(dc, points, count);
}

void DrawMirroredRectangle(HDC dc, const RECT* client, SHORT x1, SHORT y1, SHORT x2, SHORT y2) {
    SHORT r = client->right;
    SHORT b = client->bottom;
    Rectangle(dc, x1, y1, x2, y2);
    Rectangle(dc, r - x2, y1, r - x1, y2);
    Rectangle(dc, r - x2, b - y2, r - x1, b - y1);
    Rectangle(dc, x1, b - y2, x2, b - y1);
}

void DrawMirroredEllipse(HDC dc, const RECT* client, SHORT x1, SHORT y1, SHORT x2, SHORT y2) {
    SHORT r = client->right;
    SHORT b = client->bottom;
    Ellipse(dc, x1, y1, x2, y2);
    Ellipse(dc, r - x2, y1, r - x1, y2);
    Ellipse(dc, r - x2, b - y2, r - x1, b - y1);
    Ellipse(dc, x1, b - y2, x2, b - y1);
}

void RandomBox(const RECT* client, SHORT* x1, SHORT* y1, SHORT* x2, SHORT* y2) {
    *x1 = NextRandom() % (client->right - client->left + 1);
    *y1 = NextRandom() % (client->bottom - client->top + 1);
    *x2 = *x1 + NextRandom() % (client->right - *x1 + 1);
    *y2 = *y1 + NextRandom() % (client->bottom - *y1 + 1);
}
