// The calls a drawing trace holds: each line's name and the layout of its
// arguments, the one list that the recorder writes by and replayers read by.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class TraceOp : uint8_t {
    // Painted by the reference replayer.
    GetDC,
    ReleaseDC,
    GetStockObject,
    CreatePen,
    CreateSolidBrush,
    CreateBrushIndirect,
    SelectObject,
    DeleteObject,
    Rectangle,
    Ellipse,
    Polyline,
    Polygon,
    MoveTo,
    LineTo,
    FillRect,
    InvertRect,
    BitBlt,
    StretchBlt,
    SetStretchBltMode,
    SetMapMode,
    SetViewportOrg,
    SetViewportExt,
    SetWindowOrg,
    SetWindowExt,
    // Recorded for the tests; replayers skip them.
    SetTimer,
    KillTimer,
    ShowCursor,
    WritePrivateProfileString,
    // Written by hand into traces: the surface so far into a picture file.
    Dump,
};

// How an argument (or a result after "->") is written, one letter each:
namespace trace_arg {
inline constexpr char kNumber = 'n';  // decimal, negative with a minus sign
inline constexpr char kHex = 'x';     // 0x and eight hexadecimal digits: colours, raster operations
inline constexpr char kHandle = 'h';  // a graphics object's name, h and its number
inline constexpr char kPoints = 'p';  // a count N, then N pairs of numbers
inline constexpr char kText = 's';    // a text in double quotes
inline constexpr char kPath = 'f';    // a file path, as it stands
}  // namespace trace_arg

struct TraceOpInfo {
    TraceOp op;
    std::string_view name;  // as the platform spells the call
    std::string_view args;  // one letter of trace_arg per argument
    char result;            // the letter of what follows "->", or 0 for none
    bool replayed;          // painted by replayers; the others are skipped
};

const TraceOpInfo& InfoOf(TraceOp op);
// The operation a line's first word names; nullptr for one no trace holds.
const TraceOpInfo* FindTraceOp(std::string_view name);

}  // namespace platform
