// Turns a typed password into its stored form in place: upper-cased, then
// one or two passes of guarded XOR steps. A step that would give a control
// character, a space, "=", "[", "]" or a byte the settings file cannot hold
// is skipped, so the stored form is always a valid value of control.ini.
#include "password/scramble.h"

#include "platform/kernel.h"

static BOOL IsAcceptedByte(BYTE b) {
    if (b <= 0x20) return FALSE;
    if (b <= 0x7E) return b != '=' && b != '[' && b != ']';
    if (b <= 0x90) return FALSE;
    if (b <= 0x92) return TRUE;
    if (b <= 0x9F) return FALSE;
    return TRUE;
}

BOOL ScrambleStep(BYTE* c, WORD value) {
    BYTE t = (BYTE)(*c ^ (BYTE)(value & 0xFF));
    if (!IsAcceptedByte(t)) return FALSE;
    *c = t;
    return TRUE;
}

void ScramblePassword(LPSTR text) {
    AnsiUpper(text);
    SHORT n = lstrlen(text);
    SHORT passes = n < 2 ? n : 2;
    BYTE* s = (BYTE*)text;
    SHORT i;
    BYTE c;

    if (passes >= 1) {
        for (i = 0; i < n; i++) {
            c = s[i];
            ScrambleStep(&c, (WORD)n);
            if (i == 0) {
                ScrambleStep(&c, ScrambleStartValue);
            } else {
                ScrambleStep(&c, (WORD)i);
                ScrambleStep(&c, s[i - 1]);
            }
            s[i] = c;
        }
    }
    if (passes >= 2) {
        for (i = n - 1; i >= 0; i--) {
            c = s[i];
            ScrambleStep(&c, (WORD)n);
            if (i == n - 1) {
                ScrambleStep(&c, ScrambleStartValue);
            } else {
                ScrambleStep(&c, (WORD)i);
                ScrambleStep(&c, s[i + 1]);
            }
            s[i] = c;
        }
    }
}
