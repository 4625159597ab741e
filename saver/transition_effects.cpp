// The thirteen opening-transition effects, one step per call. Each works on
// the device context it is given with black pens and brushes and with block
// transfers from the screen to itself, and ends by clearing
// TransitionRunning on the call after its last drawing step.
#include "platform/gdi.h"
#include "saver/random.h"
#include "saver/transition.h"

static const LOGBRUSH HollowBrush = {BS_HOLLOW, 0, HS_CROSS};

static const DWORD SquareCopyRops[4] = {SRCCOPY, SRCAND, SRCINVERT, MERGECOPY};

// The side of a random square: 64 to 128 pixels, but never more than the
// client area holds, so that the positions below always have a range of at
// least one and the square stays inside (only areas below 128 pixels differ).
static SHORT RandomSquareSize(const RECT* client) {
    SHORT size = NextRandom() % 65 + 64;
    if (size > client->right) size = client->right;
    if (size > client->bottom) size = client->bottom;
    return size;
}

void DrawClosingFrames(SHORT kind, const RECT* client, HDC dc) {
    SHORT w = client->right;
    SHORT h = client->bottom;
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HBRUSH brush = CreateBrushIndirect(&HollowBrush);
    HGDIOBJ oldBrush = SelectObject(dc, brush);

    if (kind == 0) {
        SHORT n = TransitionCounter;
        if (w - n <= n || h - n <= n) {
            TransitionRunning = 0;
        } else {
            Rectangle(dc, n, n, w - n, h - n);
            TransitionCounter = n + 1;
        }
    } else {
        if (TransitionCounter >= 32) {
            TransitionRunning = 0;
        } else {
            SHORT l = TransitionCounter, t = TransitionCounter;
            SHORT r = w - TransitionCounter, b = h - TransitionCounter;
            while (r >= l && b >= t) {
                Rectangle(dc, l, t, r, b);
                l += 32;
                t += 32;
                r -= 32;
                b -= 32;
            }
            TransitionCounter++;
        }
    }

    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawBlackSquares(const RECT* client, HDC dc) {
    if (TransitionCounter >= 128) {
        TransitionRunning = 0;
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SHORT size = RandomSquareSize(client);
    SHORT x = NextRandom() % (client->right - size + 1);
    SHORT y = NextRandom() % (client->bottom - size + 1);
    Rectangle(dc, x, y, x + size, y + size);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    TransitionCounter++;
}

void SlidePicture(SHORT kind, const RECT* client, HDC dc) {
    SHORT w = client->right;
    SHORT h = client->bottom;
    HBRUSH brush = CreateSolidBrush(0);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, pen);

    if (!SlideStarted) {
        SlideStarted = 1;
        TransitionCounter = (kind == 1) ? h : (kind == 3) ? w : 0;
    }
    SHORT n = TransitionCounter;
    switch (kind) {
    case 0:  // down
        if (n >= h) {
            TransitionRunning = 0;
        } else {
            BitBlt(dc, 0, n + 4, w, h - n - 4, dc, 0, n, SRCCOPY);
            Rectangle(dc, 0, n, w, n + 4);
            TransitionCounter = n + 4;
        }
        break;
    case 1:  // up
        if (n <= 0) {
            TransitionRunning = 0;
        } else {
            BitBlt(dc, 0, 0, w, n - 4, dc, 0, 4, SRCCOPY);
            Rectangle(dc, 0, n - 4, w, n);
            TransitionCounter = n - 4;
        }
        break;
    case 2:  // right
        if (n >= w) {
            TransitionRunning = 0;
        } else {
            BitBlt(dc, n + 8, 0, w - n - 8, h, dc, n, 0, SRCCOPY);
            Rectangle(dc, n, 0, n + 8, h);
            TransitionCounter = n + 8;
        }
        break;
    default:  // left
        if (n <= 0) {
            TransitionRunning = 0;
        } else {
            BitBlt(dc, 0, 0, n - 8, h, dc, 8, 0, SRCCOPY);
            Rectangle(dc, n - 8, 0, n, h);
            TransitionCounter = n - 8;
        }
        break;
    }

    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void CopyRandomSquares(SHORT kind, const RECT* client, HDC dc) {
    TransitionCounter++;
    if (TransitionCounter >= 128) {
        TransitionRunning = 0;
        return;
    }
    SHORT size = RandomSquareSize(client);
    SHORT sx = NextRandom() % (client->right - size + 1);
    SHORT sy = NextRandom() % (client->bottom - size + 1);
    SHORT dx = NextRandom() % (client->right - size + 1);
    SHORT dy = NextRandom() % (client->bottom - size + 1);
    BitBlt(dc, dx, dy, size, size, dc, sx, sy, SquareCopyRops[kind]);
}

void ShrinkPicture(const RECT* client, HDC dc) {
    SHORT w = client->right;
    SHORT h = client->bottom;
    TransitionCounter += 32;
    SHORT n = TransitionCounter;
    if (w - n <= n || h - n <= n) {
        TransitionRunning = 0;
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HBRUSH brush = CreateBrushIndirect(&HollowBrush);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    StretchBlt(dc, n, n, w - 2 * n - 1, h - 2 * n - 1, dc, n - 32, n - 32, w - 2 * n + 63, h - 2 * n + 63, SRCCOPY);
    for (SHORT i = n - 32; i <= n - 1; i++) Rectangle(dc, i, i, w - i, h - i);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void MeltPicture(const RECT* client, HDC dc) {
    SHORT w = client->right;
    SHORT h = client->bottom;
    if (TransitionCounter >= 384) {
        TransitionRunning = 0;
        return;
    }
    TransitionCounter++;
    HBRUSH brush = CreateSolidBrush(0);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SHORT d = NextRandom() % 8 + 1;
    SHORT a = NextRandom() % (w + 1);
    SHORT c = NextRandom() % (w + 1);
    SHORT x1 = a < c ? a : c;
    SHORT x2 = a < c ? c : a;
    BitBlt(dc, x1, d, x2 - x1, h - d, dc, x1, 0, SRCCOPY);
    Rectangle(dc, x1, 0, x2, d);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}
