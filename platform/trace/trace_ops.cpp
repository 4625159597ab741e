#include "platform/trace/trace_ops.h"

#include <array>
#include <cassert>

namespace platform {

namespace {

// In the order of TraceOp.
constexpr std::array kOps = {
    TraceOpInfo{TraceOp::GetDC, "GetDC", "", 0},
    TraceOpInfo{TraceOp::ReleaseDC, "ReleaseDC", "", 0},
    TraceOpInfo{TraceOp::GetStockObject, "GetStockObject", "n", 'h'},
    TraceOpInfo{TraceOp::CreatePen, "CreatePen", "nnx", 'h'},
    TraceOpInfo{TraceOp::CreateSolidBrush, "CreateSolidBrush", "x", 'h'},
    TraceOpInfo{TraceOp::CreateBrushIndirect, "CreateBrushIndirect", "nxn", 'h'},
    TraceOpInfo{TraceOp::SelectObject, "SelectObject", "h", 'h'},
    TraceOpInfo{TraceOp::DeleteObject, "DeleteObject", "h", 0},
    TraceOpInfo{TraceOp::Rectangle, "Rectangle", "nnnn", 0},
    TraceOpInfo{TraceOp::Ellipse, "Ellipse", "nnnn", 0},
    TraceOpInfo{TraceOp::Polyline, "Polyline", "p", 0},
    TraceOpInfo{TraceOp::Polygon, "Polygon", "p", 0},
    TraceOpInfo{TraceOp::MoveTo, "MoveTo", "nn", 0},
    TraceOpInfo{TraceOp::LineTo, "LineTo", "nn", 0},
    TraceOpInfo{TraceOp::FillRect, "FillRect", "nnnnh", 0},
    TraceOpInfo{TraceOp::InvertRect, "InvertRect", "nnnn", 0},
    TraceOpInfo{TraceOp::BitBlt, "BitBlt", "nnnnnnx", 0},
    TraceOpInfo{TraceOp::StretchBlt, "StretchBlt", "nnnnnnnnx", 0},
    TraceOpInfo{TraceOp::SetStretchBltMode, "SetStretchBltMode", "n", 0},
    TraceOpInfo{TraceOp::SetMapMode, "SetMapMode", "n", 0},
    TraceOpInfo{TraceOp::SetViewportOrg, "SetViewportOrg", "nn", 0},
    TraceOpInfo{TraceOp::SetViewportExt, "SetViewportExt", "nn", 0},
    TraceOpInfo{TraceOp::SetWindowOrg, "SetWindowOrg", "nn", 0},
    TraceOpInfo{TraceOp::SetWindowExt, "SetWindowExt", "nn", 0},
    TraceOpInfo{TraceOp::SetTimer, "SetTimer", "nn", 'n'},
    TraceOpInfo{TraceOp::KillTimer, "KillTimer", "n", 0},
    TraceOpInfo{TraceOp::ShowCursor, "ShowCursor", "n", 0},
    TraceOpInfo{TraceOp::WritePrivateProfileString, "WritePrivateProfileString", "ssss", 0},
    TraceOpInfo{TraceOp::Dump, "Dump", "f", 0},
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
