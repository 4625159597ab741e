// The spin-arrow control: its class, painting, the tracking of a press with
// its highlight and repeat timer, and the bounded step of a number.
#include "framework/spin_arrows.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/settings_store.h"

UINT TrackingButton;
HWND NotifyWindow;
RECT UpperHalf;
RECT LowerHalf;
LPRECT HighlightedHalf;
FARPROC RepeatTimerProc;

static void InitSpinArrowData(void) {
    static const RECT empty = {0, 0, 0, 0};
    TrackingButton = 0;
    NotifyWindow = 0;
    UpperHalf = empty;
    LowerHalf = empty;
    HighlightedHalf = 0;
    RepeatTimerProc = 0;
}
INSTANCE_DATA(InitSpinArrowData);

#define ARROW_DIVIDER_Y 7

static const POINT UpperArrow[3] = {{7, 1}, {3, 5}, {11, 5}};
static const POINT LowerArrow[3] = {{7, 13}, {3, 9}, {11, 9}};

UINT RegisterSpinArrows(HINSTANCE instance) {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ARROWCONTROLPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = 0;
    wc.lpszClassName = SPIN_ARROW_CLASS;
    return RegisterClass(&wc);
}

// Tells the parent of the last press: the code, the control's id and handle.
static void NotifyArrowCode(HWND control, SHORT code) {
    SendMessage(NotifyWindow, WM_VSCROLL, (WPARAM)code, MAKELONG(GetWindowWord(control, GWW_ID), control));
}

// The code of a press and of each repeat: a line for the left button, a
// page for the right one, up or down by the arrow.
static SHORT RepeatCode(UINT button, SHORT hit) { return hit + (button == WM_RBUTTONDOWN ? SB_PAGEUP : SB_LINEUP); }

// Converts both corners of a rectangle with ScreenToClient or ClientToScreen.
static void ConvertRect(HWND window, LPRECT rect, void (*convert)(HWND, LPPOINT)) {
    POINT corner;
    corner.x = rect->left;
    corner.y = rect->top;
    convert(window, &corner);
    rect->left = corner.x;
    rect->top = corner.y;
    corner.x = rect->right;
    corner.y = rect->bottom;
    convert(window, &corner);
    rect->right = corner.x;
    rect->bottom = corner.y;
}

static void PaintArrows(HWND control) {
    PAINTSTRUCT ps;
    RECT client;
    HDC dc = BeginPaint(control, &ps);
    GetClientRect(control, &client);

    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    if (face) {
        FillRect(dc, &client, face);
        DeleteObject(face);
    }
    HBRUSH text = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldBrush = SelectObject(dc, text);

    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrg(dc, client.left, client.top);
    SetViewportExt(dc, client.right - client.left, client.bottom - client.top);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, ARROW_UNITS, ARROW_UNITS);

    // The dividing line with the context's own pen, black and one pixel wide.
    MoveTo(dc, 0, ARROW_DIVIDER_Y);
    LineTo(dc, ARROW_UNITS, ARROW_DIVIDER_Y);

    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, UpperArrow, 3);
    Polygon(dc, LowerArrow, 3);

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(text);
    EndPaint(control, &ps);
}

SHORT ArrowHitTest(void) {
    POINT cursor = MAKEPOINT(GetMessagePos());
    if (PtInRect(&UpperHalf, cursor)) return 0;
    if (PtInRect(&LowerHalf, cursor)) return 1;
    return NO_ARROW;
}

void ToggleArrowHighlight(HWND control, SHORT half) {
    HighlightedHalf = half ? &LowerHalf : &UpperHalf;
    HDC dc = GetDC(control);
    ConvertRect(control, HighlightedHalf, ScreenToClient);
    InvertRect(dc, HighlightedHalf);
    ValidateRect(control, HighlightedHalf);
    ConvertRect(control, HighlightedHalf, ClientToScreen);
    ReleaseDC(control, dc);
}

// A press on the row between the halves, where ArrowHitTest gives NO_ARROW,
// is treated as the rest of the control treats that row: it highlights no
// half and sends no code. Tracking starts all the same, so that moving onto
// an arrow while the button is held highlights it and the repeat ticks send
// its code.
static void PressArrow(HWND control, UINT message, WPARAM keys) {
    if (TrackingButton) return;
    TrackingButton = message;
    SetCapture(control);
    NotifyWindow = GetParent(control);

    GetWindowRect(control, &UpperHalf);
    CopyRect(&LowerHalf, &UpperHalf);
    SHORT mid = (SHORT)((UpperHalf.top + UpperHalf.bottom) / 2);
    UpperHalf.bottom = mid;
    LowerHalf.top = (SHORT)(mid + 1);

    SHORT hit = ArrowHitTest();
    if (hit != NO_ARROW) ToggleArrowHighlight(control, hit);

    if (keys & MK_SHIFT) {
        if (hit != NO_ARROW) {
            NotifyArrowCode(control, hit + (message == WM_RBUTTONDOWN ? SB_THUMBPOSITION : SB_TOP));
            NotifyArrowCode(control, SB_ENDSCROLL);
        }
        return;
    }
    if (hit != NO_ARROW) NotifyArrowCode(control, RepeatCode(message, hit));
    RepeatTimerProc = MakeProcInstance(ArrowRepeatTimer, AppInstance);
    SetTimer(control, GetWindowWord(control, GWW_ID), ARROW_FIRST_REPEAT, RepeatTimerProc);
}

LRESULT ArrowRepeatTimer(HWND window, UINT message, UINT id, DWORD time) {
    (void)message;
    (void)time;
    SHORT hit = ArrowHitTest();
    if (hit != NO_ARROW) NotifyArrowCode(window, RepeatCode(TrackingButton, hit));
    SetTimer(window, id, ARROW_REPEAT_INTERVAL, RepeatTimerProc);
    return 0;
}

// Exactly the half under the cursor is shown inverted, none outside both.
static void FollowPointer(HWND control) {
    SHORT current = NO_ARROW;
    if (HighlightedHalf == &UpperHalf) current = 0;
    if (HighlightedHalf == &LowerHalf) current = 1;
    SHORT hit = ArrowHitTest();
    if (hit == 0) {
        if (current == 1) ToggleArrowHighlight(control, 1);
        if (current != 0) ToggleArrowHighlight(control, 0);
    } else if (hit == 1) {
        if (current == 0) ToggleArrowHighlight(control, 0);
        if (current != 1) ToggleArrowHighlight(control, 1);
    } else if (HighlightedHalf) {
        ToggleArrowHighlight(control, current);
        HighlightedHalf = 0;
    }
}

// Only the release of the button that started tracking ends it.
static void ReleaseArrow(HWND control, UINT message) {
    if (message != TrackingButton + 1) return;
    TrackingButton = 0;
    ReleaseCapture();
    if (HighlightedHalf) {
        ToggleArrowHighlight(control, HighlightedHalf == &LowerHalf);
        HighlightedHalf = 0;
    }
    if (RepeatTimerProc) {
        NotifyArrowCode(control, SB_ENDSCROLL);
        KillTimer(control, GetWindowWord(control, GWW_ID));
        FreeProcInstance(RepeatTimerProc);
        RepeatTimerProc = 0;
    }
}

// A double click uses the halves and the parent of the last press; on the
// middle row it sends nothing, as a press there does.
static void DoubleClickArrow(HWND control, SHORT base) {
    SHORT hit = ArrowHitTest();
    if (hit == NO_ARROW) return;
    NotifyArrowCode(control, hit + base);
    NotifyArrowCode(control, SB_ENDSCROLL);
}

LRESULT ARROWCONTROLPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintArrows(control);
        return 0;
    case WM_MOUSEMOVE:
        if (TrackingButton) FollowPointer(control);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        PressArrow(control, message, wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        ReleaseArrow(control, message);
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClickArrow(control, SB_TOP);
        return 0;
    case WM_RBUTTONDBLCLK:
        DoubleClickArrow(control, SB_THUMBPOSITION);
        return 0;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

SHORT MakeArrowWidthOdd(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    SHORT remainder = (SHORT)((r.right - r.left) % 2);
    if (remainder) return remainder;
    r.right++;
    ConvertRect(GetParent(control), &r, ScreenToClient);
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    return 0;
}

SHORT StepSpinValue(UINT code, SHORT value, SpinStepRecord* record) {
    SHORT candidate;
    switch (code) {
    case SB_LINEUP:
        candidate = (SHORT)(value + record->lineUpStep);
        break;
    case SB_LINEDOWN:
        candidate = (SHORT)(value + record->lineDownStep);
        break;
    case SB_PAGEUP:
        candidate = (SHORT)(value + record->pageUpStep);
        break;
    case SB_PAGEDOWN:
        candidate = (SHORT)(value + record->pageDownStep);
        break;
    case SB_THUMBPOSITION:
        candidate = record->upperPreset;
        break;
    case SB_THUMBTRACK:
        candidate = record->lowerPreset;
        break;
    case SB_TOP:
        candidate = record->maxValue;
        break;
    case SB_BOTTOM:
        candidate = record->minValue;
        break;
    default:
        candidate = value;
        break;
    }
    if (candidate > record->maxValue) {
        record->status = SPIN_CUT_TO_MAX;
        return record->maxValue;
    }
    if (candidate < record->minValue) {
        record->status = SPIN_RAISED_TO_MIN;
        return record->minValue;
    }
    record->status = SPIN_WITHIN_BOUNDS;
    return candidate;
}
