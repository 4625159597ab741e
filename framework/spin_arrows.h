// The spin-arrow control "cpArrow": an upward arrow over a downward one.
// Pressing an arrow sends scroll notifications (WM_VSCROLL) to the
// control's parent, repeated while the button is held; StepSpinValue turns
// them into a bounded number.
#pragma once

#include "platform/types.h"

#define SPIN_ARROW_CLASS "cpArrow"

// The logical space the arrows are drawn in, stretched over the client area.
#define ARROW_UNITS 15

// The repeat timer: the first repeat after this long, then one each interval.
#define ARROW_FIRST_REPEAT 200
#define ARROW_REPEAT_INTERVAL 50

// What ArrowHitTest gives for the cursor outside both arrows.
#define NO_ARROW (-1)

// StepSpinValue's report in the record's status.
#define SPIN_WITHIN_BOUNDS 0
#define SPIN_CUT_TO_MAX 2
#define SPIN_RAISED_TO_MIN 4

// The record StepSpinValue reads and writes; the caller fills every field
// but `status`.
typedef struct {
    SHORT lineUpStep;
    SHORT lineDownStep;
    SHORT pageUpStep;
    SHORT pageDownStep;
    SHORT maxValue;
    SHORT minValue;
    SHORT upperPreset;
    SHORT lowerPreset;
    BYTE status;
} SpinStepRecord;

// The tracking state: one for the whole program, as only one control can
// hold the mouse at a time.
extern UINT TrackingButton;
extern HWND NotifyWindow;
extern RECT UpperHalf;
extern RECT LowerHalf;
extern LPRECT HighlightedHalf;
extern FARPROC RepeatTimerProc;

UINT RegisterSpinArrows(HINSTANCE instance);
LRESULT ARROWCONTROLPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
SHORT MakeArrowWidthOdd(HWND control);
SHORT StepSpinValue(UINT code, SHORT value, SpinStepRecord* record);

SHORT ArrowHitTest(void);
void ToggleArrowHighlight(HWND control, SHORT half);
LRESULT ArrowRepeatTimer(HWND window, UINT message, UINT id, DWORD time);
