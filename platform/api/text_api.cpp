// The kernel's text services: strings of the module, wsprintf and the
// string helpers. A null text is taken as the empty text throughout.
#include <algorithm>
#include <cstdarg>
#include <string>

#include "platform/api/desktop.h"
#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/registered_resources.h"
#include "platform/kernel/text_format.h"

namespace {

// Plain char may be signed: without the cast the byte 0xE9 would read as -23 and sort before the
// ASCII letters instead of after them, as 233.
BYTE At(LPCSTR text, std::size_t i) { return static_cast<BYTE>(text[i]); }

SHORT Sign(int difference) { return static_cast<SHORT>((difference > 0) - (difference < 0)); }

// Compares byte by byte after folding and returns -1, 0 or 1. A shorter text loses by its
// terminator: "ab" against "abc" gives 0 - 99 at the third byte, so -1.
template <typename Fold>
SHORT Compare(LPCSTR a, LPCSTR b, Fold fold) {
    if (!a) a = "";
    if (!b) b = "";
    for (std::size_t i = 0;; ++i) {
        int ca = fold(At(a, i));
        int cb = fold(At(b, i));
        if (ca != cb) return Sign(ca - cb);
        if (ca == 0) return 0;
    }
}

// Changes the caller's own buffer and returns it. The length stays the same, as one byte replaces
// one byte.
template <typename Map>
LPSTR MapInPlace(LPSTR text, Map map) {
    if (!text) return text;
    for (char* p = text; *p; ++p) *p = static_cast<char>(map(static_cast<BYTE>(*p)));
    return text;
}

}  // namespace

// The instance is unnamed and plays no part: there is one string table. The buffer is emptied
// before the fault check and the look-up, so a failed call leaves an empty text and not old
// content.
SHORT LoadString(HINSTANCE, UINT id, LPSTR buffer, SHORT capacity) {
    if (!buffer || capacity <= 0) return 0;
    buffer[0] = '\0';
    platform::Desktop& desktop = platform::TheDesktop();
    if (desktop.faults().shouldFail(platform::Fault::LoadString)) return 0;
    const std::string* text = desktop.resources().findString(id);
    if (!text) return 0;
    // One byte is kept for the terminator: with capacity 5, "Settings" is cut to "Sett" and 4 is
    // returned.
    std::size_t count = std::min(text->size(), static_cast<std::size_t>(capacity - 1));
    std::copy_n(text->data(), count, buffer);
    buffer[count] = '\0';
    return static_cast<SHORT>(count);
}

SHORT wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    // The real size of the buffer is not known here, so the limit is kFormatCapacity and callers
    // need a buffer of that size. A null buffer goes with a capacity of 0.
    std::size_t written = platform::FormatText(buffer, buffer ? platform::kFormatCapacity : 0, format, args);
    va_end(args);
    return static_cast<SHORT>(written);
}

SHORT lstrlen(LPCSTR text) {
    if (!text) return 0;
    return static_cast<SHORT>(std::char_traits<char>::length(text));
}

// Folds to upper case, which also decides the order of signs between the cases: "_" (95) sorts
// after "a" (folded to 65) here, but before it (97) in lstrcmp.
SHORT lstrcmpi(LPCSTR a, LPCSTR b) { return Compare(a, b, platform::cp1252::ToUpper); }

SHORT lstrcmp(LPCSTR a, LPCSTR b) {
    return Compare(a, b, [](BYTE c) { return c; });
}

LPSTR lstrcpy(LPSTR dest, LPCSTR source) {
    if (!dest) return dest;
    if (!source) source = "";
    // The extra 1 copies the terminator. A move and not a copy, so the texts may overlap:
    // lstrcpy(p, p + 1) drops the first character.
    std::char_traits<char>::move(dest, source, std::char_traits<char>::length(source) + 1);
    return dest;
}

LPSTR AnsiUpper(LPSTR text) { return MapInPlace(text, platform::cp1252::ToUpper); }

LPSTR AnsiLower(LPSTR text) { return MapInPlace(text, platform::cp1252::ToLower); }
