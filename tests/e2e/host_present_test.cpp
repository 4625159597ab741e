// After each present, the X server shows what the host was given: the
// saver's window full screen and in a window, another program's window in
// hack mode, each with and without memory shared with the server (the
// image lent as the screen, or the pixels sent through the connection),
// and configuration mode's windows of their own, a menu above the dialog
// it belongs to. Each host is driven in the test's process as the platform
// drives it, and the server's pixels are read after every step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/host/sdl/sdl_desktop_host.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/x11/x11_screen_host.h"
#include "platform/host/x11/x11_window_host.h"
#include "tests/e2e/display_test.h"
#include "tests/e2e/test_pictures.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::Eventually;
using e2e::Surface;
using platform::Host;
using platform::InputEvent;

void Fill(Surface& s, const Box& box, uint32_t colour) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) s.set(x, y, colour);
}

// Paints boxes of random colours inside `within`, as figures are drawn.
void Scribble(Surface& s, const Box& within, std::minstd_rand& random, int count = 60) {
    for (int i = 0; i < count; ++i) {
        const int x = within.left + static_cast<int>(random() % static_cast<unsigned>(within.width()));
        const int y = within.top + static_cast<int>(random() % static_cast<unsigned>(within.height()));
        const Box b = platform::gdi::Intersect(
            Box{x, y, x + 5 + static_cast<int>(random() % 60), y + 5 + static_cast<int>(random() % 60)}, within);
        Fill(s, b, static_cast<uint32_t>(random() & 0xFFFFFF));
    }
}

void Paste(const Surface& from, Surface& to, int x, int y) {
    for (int row = 0; row < from.height(); ++row)
        for (int column = 0; column < from.width(); ++column) to.set(x + column, y + row, from.at(column, row));
}

// Takes the events the host has for a while, as the platform would; true
// when one of them said that the display lost what it showed.
bool Pump(Host& host, std::chrono::milliseconds time) {
    bool exposed = false;
    const uint32_t end = host.milliseconds() + static_cast<uint32_t>(time.count());
    while (static_cast<int32_t>(end - host.milliseconds()) > 0)
        if (auto event = host.waitForInput(end)) exposed = exposed || event->kind == InputEvent::Kind::Exposed;
    return exposed;
}

// ---- A host that shows one screen ------------------------------------------

enum class Way { FullScreen, Windowed, Hack, XlibFullScreen };

struct ScreenCase {
    const char* name;
    Way way;
    bool sharedMemory;  // the X server offers MIT-SHM
};

class ScreenHostTest : public e2e::DisplayTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        ::setenv("DISPLAY", display().c_str(), 1);
        std::string error;
        if (GetParam().way == Way::Hack) {
            where_ = Box{100, 80, 740, 560};
            OtherWindow owner = otherWindow(where_, "336699", "window.log");
            owner_ = std::move(owner.process);
            const std::string id = owner.id;
            ASSERT_FALSE(id.empty()) << owner_->output();
            const auto picture = output_ / "desktop.png";
            ASSERT_TRUE(platform::gdi::WriteImage(e2e::TestPattern(640, 480), picture.string(), error)) << error;
            platform::X11WindowHostOptions options;
            options.window = std::stoul(id, nullptr, 16);
            options.desktopImage = picture.string();
            host_ = platform::X11WindowHost::Create(options, error);
        } else if (GetParam().way == Way::XlibFullScreen) {
            auto xlib = platform::X11ScreenHost::Create({}, error);
            if (xlib) {
                EXPECT_STREQ(xlib->presentPath(), GetParam().sharedMemory ? "shared pixmap" : "connection");
            }
            host_ = std::move(xlib);
            where_ = Box{0, 0, e2e::kWidth, e2e::kHeight};
        } else {
            platform::SdlHostOptions options;
            if (GetParam().way == Way::Windowed) options.windowedSize = std::pair{640, 480};
            auto sdl = platform::SdlHost::Create(options, error);
            if (sdl) {
                EXPECT_STREQ(sdl->presentPath(), GetParam().sharedMemory ? "shared pixmap" : "surface");
            }
            host_ = std::move(sdl);
            where_ = Box{0, 0, e2e::kWidth, e2e::kHeight};
        }
        ASSERT_TRUE(host_) << error;
    }
    void TearDown() override { host_.reset(); }
    std::vector<std::string> serverArguments() const override {
        if (GetParam().sharedMemory) return {};
        return {"-extension", "MIT-SHM"};
    }

    // Where the host's screen is on the X screen: a window of its own
    // shows with the first present.
    Box where() {
        if (GetParam().way != Way::Windowed) return where_;
        const auto windows = e2e::TopLevelWindows(display());
        return windows.empty() ? Box{} : windows.back();
    }

    std::unique_ptr<Host> host_;
    std::unique_ptr<e2e::ChildProcess> owner_;
    Box where_;
};

// The host's screen as the platform keeps it while a dialog lies over the
// saver's window: the window's own pixels (lent by the host when it has
// them to lend), the dialog, and the picture composed of the two. Frames
// are presented as the platform presents them: the boxes away from the
// dialog from the window's pixels, those it touches composed.
class DialogOverSaver {
public:
    DialogOverSaver(Host& host) : host_(host), width_(host.screenWidth()), height_(host.screenHeight()) {
        own_ = host.displaySurface();
        lent_ = own_.width() > 0;
        if (!lent_) own_ = Surface(width_, height_);
        composed_ = Surface(width_, height_);
        shown_ = Surface(width_, height_);
        dialog_ = Box{width_ / 3 + 5, height_ / 3 + 3, width_ / 3 + 205, height_ / 3 + 123};
        dialogPixels_ = e2e::TestPattern(dialog_.width(), dialog_.height());
        // The screen in boxes of 64 pixels, each either the window's own or covered.
        for (int y = 0; y < height_; y += 64)
            for (int x = 0; x < width_; x += 64) {
                const Box b{x, y, std::min(x + 64, width_), std::min(y + 64, height_)};
                (platform::gdi::Intersect(b, dialog_).empty() ? ownBoxes_ : coveredBoxes_).push_back(b);
            }
    }
    bool lent() const { return lent_; }
    Surface& own() { return own_; }
    const Box& dialog() const { return dialog_; }
    Box screen() const { return Box{0, 0, width_, height_}; }

    // A frame in which these boxes changed.
    void present(bool away, bool under) {
        if (away) send(own_, ownBoxes_);
        if (under) {
            for (const Box& b : coveredBoxes_)
                for (int y = b.top; y < b.bottom; ++y)
                    for (int x = b.left; x < b.right; ++x) composed_.set(x, y, own_.at(x, y));
            Paste(dialogPixels_, composed_, dialog_.left, dialog_.top);
            send(composed_, coveredBoxes_);
        }
    }
    // The first frame, with the dialog already up: all of it composed.
    void presentFirst() {
        composed_ = own_;
        Paste(dialogPixels_, composed_, dialog_.left, dialog_.top);
        send(composed_, {screen()});
    }
    // What the X server should show, placed on a picture of the X screen.
    Surface expected(const Box& where) const {
        Surface all(e2e::kWidth, e2e::kHeight);
        Paste(shown_, all, where.left, where.top);
        return all;
    }

private:
    void send(const Surface& from, const std::vector<Box>& boxes) {
        host_.present(from, boxes);
        for (const Box& b : boxes)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) shown_.set(x, y, from.at(x, y));
    }

    Host& host_;
    int width_, height_;
    bool lent_ = false;
    Surface own_, composed_, shown_, dialogPixels_;
    Box dialog_;
    std::vector<Box> ownBoxes_, coveredBoxes_;
};

// A frame is checked right after it is presented; between two frames the
// host has its events taken, and a host that lost what it showed gets all
// of it presented again with the next frame, as the platform does.
TEST_P(ScreenHostTest, ShowsEachFrameAsPresentedWithADialogAboveTheWindow) {
    DialogOverSaver screen(*host_);
    EXPECT_EQ(screen.lent(), GetParam().sharedMemory) << "the host lends its screen when the server shares memory";
    std::minstd_rand random(7);
    bool exposed = false;
    const auto frame = [&](bool away, bool under, const char* step) {
        SCOPED_TRACE(step);
        screen.present(away || exposed, under || exposed);
        const Box at = where();
        ASSERT_EQ(at.width(), screen.screen().width());
        EXPECT_TRUE(shows(screen.expected(at), {at}));
        exposed = Pump(*host_, 100ms);
    };

    Paste(e2e::TestPattern(screen.screen().width(), screen.screen().height()), screen.own(), 0, 0);
    screen.presentFirst();
    {
        SCOPED_TRACE("the first frame, the dialog already up");
        EXPECT_TRUE(shows(screen.expected(where()), {where()}));
    }
    exposed = Pump(*host_, 100ms);

    Scribble(screen.own(), screen.screen(), random, 300);
    frame(true, true, "figures all over");
    Scribble(screen.own(), screen.dialog(), random);
    frame(false, true, "figures under the dialog");
    // Drawn under the dialog too, but only the rest presented: the window
    // was drawn on, the dialog lies above it.
    Scribble(screen.own(), screen.screen(), random, 300);
    frame(true, false, "figures away from the dialog");

    // Another window over the dialog comes and goes, while the window's
    // pixels under the dialog change.
    Scribble(screen.own(), screen.dialog(), random);
    const Box d = screen.dialog(), at = where();
    {
        const Box over{at.left + d.left - 20, at.top + d.top - 10, at.left + d.right - 20, at.top + d.bottom - 10};
        OtherWindow cover = otherWindow(over, "ff00ff", "cover.log");
        ASSERT_FALSE(cover.id.empty()) << cover.process->output();
        ASSERT_TRUE(Eventually([&] { return shot().at(over.left + 5, over.top + 5) == 0xFF00FFu; }))
            << "the other window did not show";
    }
    exposed = Pump(*host_, 500ms) || exposed;
    frame(false, false, "after another window went");
}

INSTANTIATE_TEST_SUITE_P(Hosts, ScreenHostTest,
                         ::testing::Values(ScreenCase{"FullScreenShared", Way::FullScreen, true},
                                           ScreenCase{"FullScreenUnshared", Way::FullScreen, false},
                                           ScreenCase{"WindowedShared", Way::Windowed, true},
                                           ScreenCase{"WindowedUnshared", Way::Windowed, false},
                                           ScreenCase{"HackShared", Way::Hack, true},
                                           ScreenCase{"HackUnshared", Way::Hack, false},
                                           ScreenCase{"XlibFullScreenShared", Way::XlibFullScreen, true},
                                           ScreenCase{"XlibFullScreenUnshared", Way::XlibFullScreen, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Configuration mode's windows --------------------------------------------

class DesktopHostTest : public e2e::DisplayTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        if (GetParam()) startWindowManager();
        if (IsSkipped() || HasFatalFailure()) return;
        ::setenv("DISPLAY", display().c_str(), 1);
        std::string error;
        host_ = platform::SdlDesktopHost::Create({}, error);
        ASSERT_TRUE(host_) << error;
    }
    void TearDown() override { host_.reset(); }

    std::unique_ptr<platform::SdlDesktopHost> host_;
};

struct Shown {
    platform::HostWindow window;
    Surface pixels;
};

TEST_P(DesktopHostTest, EachWindowShowsItsPixelsAndAMenuStaysOnTop) {
    const auto make = [](uint16_t id, uint16_t owner, Box rect, bool menu, uint32_t tint) {
        Shown s{platform::HostWindow{}, e2e::TestPattern(rect.width(), rect.height())};
        for (auto& p : s.pixels.pixels()) p ^= tint;
        s.window.id = id;
        s.window.owner = owner;
        s.window.rect = rect;
        s.window.title = menu ? "" : "window " + std::to_string(id);
        s.window.menu = menu;
        return s;
    };
    Shown dialog = make(1, 0, Box{300, 200, 700, 500}, false, 0);
    Shown owned = make(2, 1, Box{400, 280, 760, 520}, false, 0x804020);
    Shown menu = make(3, 2, Box{410, 300, 560, 340}, true, 0xFFFFFF);
    // Presents the windows, top first, each whole the first time and then
    // whole again when named in `changed`; the server is to show them
    // stacked so.
    std::vector<uint16_t> seen;
    const auto present = [&](std::vector<Shown*> windows, const char* step, std::vector<uint16_t> changed = {}) {
        std::vector<platform::HostWindow> list;
        Surface expected(e2e::kWidth, e2e::kHeight);
        std::vector<Box> areas;
        for (Shown* s : windows) {
            const uint16_t id = s->window.id;
            s->window.surface = &s->pixels;
            s->window.changed.clear();
            if (std::find(seen.begin(), seen.end(), id) == seen.end() ||
                std::find(changed.begin(), changed.end(), id) != changed.end())
                s->window.changed.push_back(Box{0, 0, s->pixels.width(), s->pixels.height()});
            seen.push_back(id);
            list.push_back(s->window);
            areas.push_back(s->window.rect);
        }
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            Paste((*it)->pixels, expected, (*it)->window.rect.left, (*it)->window.rect.top);
        // The owned dialog has the keyboard once it is up.
        host_->presentWindows(list, windows.size() > 1 ? 2 : 1);
        SCOPED_TRACE(step);
        return shows(expected, areas);
    };

    // Each present is checked at once; between two, the platform takes the
    // events the desktop sends (focus, exposures).
    EXPECT_TRUE(present({&dialog}, "a dialog's first frame"));
    Pump(*host_, 300ms);
    EXPECT_TRUE(present({&owned, &dialog}, "a dialog over its owner"));
    Pump(*host_, 300ms);
    EXPECT_TRUE(present({&menu, &owned, &dialog}, "the menu opened"));
    Pump(*host_, 300ms);
    EXPECT_TRUE(present({&menu, &owned, &dialog}, "the menu after the desktop's events"));
    Pump(*host_, 300ms);
    std::minstd_rand random(3);
    Scribble(dialog.pixels, Box{0, 0, dialog.pixels.width(), dialog.pixels.height()}, random);
    EXPECT_TRUE(present({&menu, &owned, &dialog}, "the owner drawn under the others", {1}));
    Pump(*host_, 300ms);
    EXPECT_TRUE(present({&owned, &dialog}, "the menu closed"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DesktopHostTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOpenbox" : "Bare"; });

}  // namespace
