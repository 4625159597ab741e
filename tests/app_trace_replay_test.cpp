// The replay of drawing traces: what the recorder writes for every call
// paints again the same pixels, and traces it cannot read say where.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/trace_replay.h"
#include "platform/gdi.h"
#include "platform/profile.h"
#include "platform/trace/trace_ops.h"
#include "tests/support/user_fixture.h"

namespace {

using platform::gdi::Surface;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

class TraceReplay : public user_testing::UserFixture {
protected:
    Surface& SurfaceOf(HWND window) { return *platform::TheDesktop().windows().find(window)->surface; }
};

// Every call of the table, made on a traced window: replaying the lines
// recorded for them on the picture the window started with gives its
// picture now, and the calls replayers skip are counted as such.
TEST_F(TraceReplay, TheRecordedCallsOfEveryOperationPaintTheSamePixels) {
    HWND w = Popup(0, 0, 96, 64);
    auto& trace = platform::TheDesktop().trace();
    const Surface before = SurfaceOf(w);
    trace.start(96, 64);
    trace.setWindow(w);

    HDC dc = GetDC(w);
    HGDIOBJ gray = GetStockObject(GRAY_BRUSH);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 30, 40));
    HBRUSH solid = CreateSolidBrush(RGB(10, 120, 250));
    LOGBRUSH hatchedBrush{BS_HATCHED, RGB(0, 90, 0), HS_DIAGCROSS};
    HBRUSH hatched = CreateBrushIndirect(&hatchedBrush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, hatched);
    Rectangle(dc, 2, 3, 40, 30);
    Ellipse(dc, 50, 4, 90, 28);
    const POINT zigzag[] = {{5, 60}, {20, 35}, {35, 60}, {50, 35}};
    Polyline(dc, zigzag, 4);
    SelectObject(dc, solid);
    const POINT triangle[] = {{60, 60}, {90, 36}, {94, 62}};
    Polygon(dc, triangle, 3);
    MoveTo(dc, 0, 0);
    LineTo(dc, 95, 63);
    const RECT band{0, 30, 96, 34};
    FillRect(dc, &band, gray);
    const RECT box{10, 10, 30, 20};
    InvertRect(dc, &box);
    BitBlt(dc, 60, 40, 20, 12, dc, 0, 0, SRCINVERT);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 40, 30, 20, dc, 50, 0, 12, 9, SRCCOPY);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 10, 10);
    SetWindowExt(dc, 2, 2);
    SetViewportOrg(dc, 4, 4);
    SetViewportExt(dc, 3, 3);
    Rectangle(dc, 12, 12, 20, 18);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(solid);
    DeleteObject(hatched);
    ReleaseDC(w, dc);
    // Calls the trace holds that no replayer paints.
    SetTimer(w, 7, 50, 0);
    KillTimer(w, 7);
    ShowCursor(FALSE);
    WritePrivateProfileString("Screen Saver.Velkaris", "speed", "5", "control.ini");
    const std::vector<std::string> lines = trace.lines();
    trace.stop();

    std::set<std::string> recorded;
    for (const auto& line : lines)
        if (line[0] != '#') recorded.insert(FirstWord(line));
    for (int op = 0; op <= static_cast<int>(platform::TraceOp::Dump); ++op) {
        const auto& info = platform::InfoOf(static_cast<platform::TraceOp>(op));
        if (info.op == platform::TraceOp::Dump) continue;  // written by hand only
        EXPECT_EQ(recorded.count(std::string(info.name)), 1u) << info.name;
    }

    Surface replayed = before;
    const ReplayResult result = ReplayTrace(Joined(lines), replayed);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.unknown, 4);
    EXPECT_EQ(result.calls, static_cast<long>(lines.size()) - 1 - 4);  // the surface comment and the skipped calls
    const Surface& drawn = SurfaceOf(w);
    int differ = 0, changed = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            differ += drawn.at(x, y) != replayed.at(x, y);
            changed += drawn.at(x, y) != before.at(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 96 * 64 / 4) << "the calls drew too little to tell";
}

TEST(TraceReplayErrors, ALineItCannotReadEndsTheReplayAndSaysWhere) {
    struct Case {
        const char* trace;
        const char* error;
    };
    const Case cases[] = {
        {"GetDC\nSelectObject hx -> h1\n", "line 2: unknown handle hx"},
        {"# surface 8 8\nRectangle 1 2 3\n", "line 2: missing argument"},
        {"LineTo 4 four\n", "line 1: bad number four"},
        {"Polyline 3 0 0 1 1\n", "line 1: bad point list"},
        {"Polygon -1\n", "line 1: bad point list"},
        {"CreatePen 0 1 0x00FF0000 -> p\nFillRect 0 0 4 4 q\n", "line 2: unknown handle q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        Surface surface(8, 8, 0xFFFFFF);
        const ReplayResult result = ReplayTrace(c.trace, surface);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(TraceReplayErrors, CommentsBlankLinesAndUnknownCallsArePassedOver) {
    Surface surface(8, 8, 0xFFFFFF);
    const ReplayResult result = ReplayTrace(
        "# surface 8 8\n\nFrobnicate 1 2\nSetTimer 1 50 -> 0\nGetStockObject 4 -> b\n"
        "FillRect 0 0 2 2 b\n",
        surface);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.calls, 2);
    EXPECT_EQ(result.unknown, 2);
    EXPECT_EQ(surface.at(1, 1), 0x000000u);
    EXPECT_EQ(surface.at(2, 2), 0xFFFFFFu);
}

}  // namespace
