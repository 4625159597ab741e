#include "platform/trace/trace_ops.h"

#include <array>
#include <cassert>

namespace platform {

namespace {

// In the order of TraceOp.
constexpr std::array kOps = {
    TraceOpInfo{TraceOp::GetDC, "GetDC", "", 0, true},
    TraceOpInfo{TraceOp::ReleaseDC, "ReleaseDC", "", 0, true},
    TraceOpInfo{TraceOp::GetStockObject, "GetStockObject", "n", 'h', true},
    TraceOpInfo{TraceOp::CreatePen, "CreatePen", "nnx", 'h', true},
    TraceOpInfo{TraceOp::CreateSolidBrush, "CreateSolidBrush", "x", 'h', true},
    TraceOpInfo{TraceOp::CreateBrushIndirect, "CreateBrushIndirect", "nxn", 'h', true},
    TraceOpInfo{TraceOp::SelectObject, "SelectObject", "h", 'h', true},
    TraceOpInfo{TraceOp::DeleteObject, "DeleteObject", "h", 0, true},
    TraceOpInfo{TraceOp::Rectangle, "Rectangle", "nnnn", 0, true},
    TraceOpInfo{TraceOp::Ellipse, "Ellipse", "nnnn", 0, true},
    TraceOpInfo{TraceOp::Polyline, "Polyline", "p", 0, true},
    TraceOpInfo{TraceOp::Polygon, "Polygon", "p", 0, true},
    TraceOpInfo{TraceOp::MoveTo, "MoveTo", "nn", 0, true},
    TraceOpInfo{TraceOp::LineTo, "LineTo", "nn", 0, true},
    TraceOpInfo{TraceOp::FillRect, "FillRect", "nnnnh", 0, true},
    TraceOpInfo{TraceOp::InvertRect, "InvertRect", "nnnn", 0, true},
    TraceOpInfo{TraceOp::BitBlt, "BitBlt", "nnnnnnx", 0, true},
    TraceOpInfo{TraceOp::StretchBlt, "StretchBlt", "nnnnnnnnx", 0, true},
    TraceOpInfo{TraceOp::SetStretchBltMode, "SetStretchBltMode", "n", 0, true},
    TraceOpInfo{TraceOp::SetMapMode, "SetMapMode", "n", 0, true},
    TraceOpInfo{TraceOp::SetViewportOrg, "SetViewportOrg", "nn", 0, true},
    TraceOpInfo{TraceOp::SetViewportExt, "SetViewportExt", "nn", 0, true},
    TraceOpInfo{TraceOp::SetWindowOrg, "SetWindowOrg", "nn", 0, true},
    TraceOpInfo{TraceOp::SetWindowExt, "SetWindowExt", "nn", 0, true},
    TraceOpInfo{TraceOp::SetTimer, "SetTimer", "nn", 'n', false},
    TraceOpInfo{TraceOp::KillTimer, "KillTimer", "n", 0, false},
    TraceOpInfo{TraceOp::ShowCursor, "ShowCursor", "n", 0, false},
    TraceOpInfo{TraceOp::WritePrivateProfileString, "WritePrivateProfileString", "ssss", 0, false},
    TraceOpInfo{TraceOp::Dump, "Dump", "f", 0, true},
};

constexpr bool InOrder() {
    for (size_t i = 0; i < kOps.size(); ++i)
        if (static_cast<size_t>(kOps[i].op) != i) return false;
    return true;
}
static_assert(InOrder(), "the table lists every operation in the order of TraceOp");
static_assert(kOps.back().op == TraceOp::Dump, "the table ends with the last operation");

}  // namespace

const TraceOpInfo& InfoOf(TraceOp op) {
    assert(static_cast<size_t>(op) < kOps.size());
    return kOps[static_cast<size_t>(op)];
}

const TraceOpInfo* FindTraceOp(std::string_view name) {
    for (const TraceOpInfo& info : kOps)
        if (info.name == name) return &info;
    return nullptr;
}

}  // namespace platform
