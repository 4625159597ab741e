// A fresh instance of the module, stale handles, and failures made on purpose.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "framework/default_saver_proc.h"
#include "framework/startup.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/kernel/faults.h"
#include "saver/figures.h"
#include "saver/random.h"
#include "saver/saver_window.h"
#include "saver/transition.h"
#include "tests/support/fault_names.h"
#include "tests/support/saver_fixture.h"

namespace {

class InstanceTest : public SaverFixture {};

TEST_F(InstanceTest, FreshInstanceGivesEveryGlobalItsInitialValue) {
    RandomState = 12345;
    FigureCount = 17;
    TransitionType = 4;
    TransitionRunning = 1;
    TransitionCounter = 99;
    SlideStarted = 1;
    WakeCheckActive = 1;
    CursorOriginSet = 1;
    FirstEraseDone = 1;
    SaverWindow = 77;
    UsedObjectsSetting = 5;
    IniFileName[0] = 'x';
    platform::TheDesktop().StartFreshInstance();
    EXPECT_EQ(RandomState, 1u);
    EXPECT_EQ(FigureCount, 0);
    EXPECT_EQ(TransitionType, TypeNotChosen);
    EXPECT_EQ(TransitionRunning, 0);
    EXPECT_EQ(TransitionCounter, 0);
    EXPECT_EQ(SlideStarted, 0);
    EXPECT_EQ(WakeCheckActive, 0);
    EXPECT_EQ(CursorOriginSet, 0);
    EXPECT_EQ(FirstEraseDone, 0);
    EXPECT_EQ(SaverWindow, 0);
    EXPECT_EQ(UsedObjectsSetting, 0);
    EXPECT_EQ(IniFileName[0], 0);
}

TEST_F(InstanceTest, StaleAndWrongHandlesAreCaught) {
    HWND w = MakeWindow(64, 48);
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));  // selected: refused
    EXPECT_EQ(SelectObject(dc, old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));           // gone
    EXPECT_EQ(SelectObject(dc, pen), 0);       // a stale handle selects nothing
    EXPECT_EQ(SelectObject(dc, w), 0);         // a window is no graphics object
    EXPECT_FALSE(Rectangle(w, 0, 0, 10, 10));  // a window is no device context
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 10, 10));  // released
    EXPECT_EQ(ReleaseDC(w, dc), 0);
}

// A figure whose pen or brush fails, or a batch without a device context,
// is still counted, and the draws go on in the same order.
class FailingFiguresTest : public InstanceTest, public testing::WithParamInterface<platform::Fault> {
protected:
    // Ten batches from seed 1 in this instance: the figures counted and
    // the next random number.
    std::pair<SHORT, SHORT> TenBatches() {
        HWND w = MakeWindow(640, 480);
        UsedObjectsSetting = 1000;
        FigureCount = 0;
        SeedRandom(1);
        for (int i = 0; i < 10; ++i) DrawFigureBatch(w);
        EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
        return std::make_pair(FigureCount, NextRandom());
    }
};

TEST_P(FailingFiguresTest, AreCountedAndTheDrawsGoOnInTheSameOrder) {
    const auto expected = TenBatches();
    EXPECT_GT(expected.first, 10);
    FreshInstance();
    platform::TheDesktop().faults().arm(GetParam());
    EXPECT_EQ(TenBatches(), expected);
    // A pen that fails still leaves the lines to draw with the default pen.
    if (GetParam() == platform::Fault::CreatePen) {
        EXPECT_FALSE(Calls("Polyline").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingFiguresTest,
                         testing::Values(platform::Fault::CreatePen, platform::Fault::CreateBrushIndirect,
                                         platform::Fault::GetDC),
                         [](const auto& info) { return std::string(FaultName(info.param)); });

}  // namespace
