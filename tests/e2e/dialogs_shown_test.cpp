// The dialogs as a user sees them on a display, with and without a window
// manager: the password prompt and the wrong-password box over the running
// saver, the change-password dialog, the information box and the system
// menu over the configuration dialog. Driven with xdotool, the screen shows
// in the dialogs' area what a headless run of the same input script, with
// the same desktop picture and clock, ends on; and it still does once the
// figures behind have moved on. Each test prints the share of equal pixels
// in that area.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "tests/e2e/display_test.h"
#include "tests/e2e/test_pictures.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::Surface;

constexpr const char* kConfigure = "Velkaris: Varo 1 Facettra";
constexpr const char* kClock = "1000000";
// The step of the input script, and about the time xdotool takes for one.
constexpr int kStepMs = 300;
// Stands for a click on the system menu box of the configuration dialog.
constexpr const char* kClickSystemMenu = "click system-menu";

struct DialogCase {
    const char* name;
    bool saver;                      // over the running saver (/s), else over the configuration dialog (/c)
    std::vector<std::string> input;  // the lines of an input script, without their times
    bool withWindowManager = true;   // also under openbox
};

const DialogCase kCases[] = {
    // Shift wakes the saver and types nothing.
    {"PasswordPrompt", true, {"key shift", "type abc"}},
    {"WrongPasswordBox", true, {"key shift", "type falsch", "key Return"}},
    {"ChangePasswordDialog", false, {"key alt+s", "type geh"}},
    {"InformationBox", false, {"key F1"}},
    {"SystemMenuByClick", false, {kClickSystemMenu}},
    // A window manager keeps Alt+Space for its own menu.
    {"SystemMenuByKey", false, {"key alt+space"}, false},
};

struct Run {
    DialogCase dialog;
    bool windowManager;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << run.dialog.name << (run.windowManager ? " with openbox" : "");
}

std::vector<Run> AllRuns() {
    std::vector<Run> runs;
    for (const DialogCase& c : kCases)
        for (bool wm : {false, true})
            if (!wm || c.withWindowManager) runs.push_back(Run{c, wm});
    return runs;
}

// The desktop picture, and one that differs from it in every pixel.
Surface Inverted(const Surface& s) {
    Surface out = s;
    for (auto& p : out.pixels()) p ^= 0xFFFFFF;
    return out;
}

// The pixels of windows: those in which a picture shows neither the desktop
// picture it was drawn over nor, in the second run, the inverted one (a
// pixel cannot equal both), inside `within`.
e2e::Area WindowsArea(const Surface& over, const Surface& desktop, const Surface& overInverted, const Surface& inverted,
                      const Box& within) {
    e2e::Area area(over.width(), over.height());
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (over.at(x, y) != desktop.at(x, y) || overInverted.at(x, y) != inverted.at(x, y)) area.mark(x, y);
    return area;
}

Box Bounds(const e2e::Area& area, int height) {
    Box b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < area.width; ++x)
            if (area.has(x, y)) b = platform::gdi::Union(b, Box{x, y, x + 1, y + 1});
    return b;
}

class DialogsShownTest : public e2e::DisplayTest, public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        if (GetParam().windowManager) startWindowManager();
        if (IsSkipped() || HasFatalFailure()) return;
        desktop_ = e2e::TestPattern(e2e::kWidth, e2e::kHeight);
        inverted_ = Inverted(desktop_);
        std::string error;
        ASSERT_TRUE(platform::gdi::WriteImage(desktop_, picture("desktop").string(), error)) << error;
        ASSERT_TRUE(platform::gdi::WriteImage(inverted_, picture("inverted").string(), error)) << error;
        e2e::SetRootPicture(display(), desktop_);
        // Password protection without a password: any word typed is wrong.
        // The instant black opening, then figures from the second tick.
        settings_ =
            "[Screen Saver.Velkaris Varo1 Fac]\r\nPWProtected=1\r\n\r\n"
            "[Screen Saver.Velkaris]\r\nintroType=-2\r\n";
        writeSettings(settings_);
        headlessConfig_ = output_ / "headless-config";
        std::filesystem::create_directories(headlessConfig_);
        std::ofstream(headlessConfig_ / "control.ini", std::ios::binary) << settings_;
    }
    void TearDown() override {
        if (velkaris_) velkaris_->stop();
    }

    std::filesystem::path picture(const std::string& name) const { return output_ / (name + ".png"); }
    const char* mode() const { return GetParam().dialog.saver ? "/s" : "/c"; }

    // The picture a headless run of the display's size ends on, with the
    // desktop picture `desktop` and the input script `input` (lines with
    // their times), `more` options before the mode.
    Surface headless(const std::string& name, const std::string& desktop, const std::string& input,
                     const std::vector<std::string>& more = {}) {
        const auto script = output_ / (name + ".input");
        std::ofstream(script) << input;
        std::vector<std::string> argv{VELKARIS_BINARY,
                                      "--headless",
                                      std::to_string(e2e::kWidth) + "x" + std::to_string(e2e::kHeight),
                                      "--desktop",
                                      picture(desktop).string(),
                                      "--clock",
                                      kClock,
                                      "--config-dir",
                                      headlessConfig_.string(),
                                      "--input",
                                      script.string(),
                                      "--frame",
                                      picture(name).string()};
        argv.insert(argv.end(), more.begin(), more.end());
        argv.push_back(mode());
        e2e::ChildProcess run(argv, {}, output_ / (name + ".log"));
        const auto code = run.waitFor(60s);
        EXPECT_TRUE(code && *code >= 0 && *code <= 1) << name << " ended with " << code.value_or(-1) << ":\n"
                                                      << run.output();
        std::string error;
        auto frame = platform::gdi::ReadImage(picture(name).string(), error);
        EXPECT_TRUE(frame) << name << ": " << error;
        return frame ? std::move(*frame) : Surface(e2e::kWidth, e2e::kHeight);
    }

    // The lines of the case's input, the click on the system menu box placed.
    std::vector<std::string> input() {
        std::vector<std::string> lines = GetParam().dialog.input;
        for (std::string& line : lines) {
            if (line != kClickSystemMenu) continue;
            // The box at the left of the title bar, inside the frame.
            const Box dialog = Bounds(WindowsArea(headless("configuration", "desktop", ""), desktop_,
                                                  headless("configuration-inverted", "inverted", ""), inverted_,
                                                  Box{0, 0, e2e::kWidth, e2e::kHeight}),
                                      e2e::kHeight);
            line = "click " + std::to_string(dialog.left + 12) + " " + std::to_string(dialog.top + 12);
        }
        return lines;
    }

    static std::string Script(const std::vector<std::string>& lines) {
        std::string script;
        int at = 500;
        for (const std::string& line : lines) {
            script += std::to_string(at) + " " + line + "\n";
            at += kStepMs;
        }
        return script;
    }

    // The same events with xdotool, a step at a time, at the pace of the
    // input script.
    void play(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string what, first, second;
            words >> what >> first >> second;
            if (what == "key") xdotool({"key", first});
            if (what == "type") xdotool({"type", "--delay", "60", line.substr(5)});
            if (what == "click") xdotool({"mousemove", first, second, "click", "1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        }
    }

    // Screenshots until one shows `expected` in the area (the caret blinks
    // on its own time on either side), for at most `timeout`; the best one.
    struct Seen {
        Surface shot;
        e2e::Comparison comparison;
        int shots = 0;
    };
    Seen waitUntilShown(const Surface& expected, const e2e::Area& area, std::chrono::milliseconds timeout) {
        Seen best;
        e2e::Eventually(
            [&] {
                Surface now = shot();
                const e2e::Comparison c = e2e::Compare(now, expected, area);
                ++best.shots;
                if (best.shots == 1 || c.differing < best.comparison.differing) {
                    best.shot = std::move(now);
                    best.comparison = c;
                }
                return c.differing == 0;
            },
            timeout, 80ms);
        return best;
    }

    Surface desktop_, inverted_;
    std::string settings_;
    std::filesystem::path headlessConfig_;
    std::unique_ptr<e2e::ChildProcess> velkaris_;
};

TEST_P(DialogsShownTest, TheScreenShowsTheDialogAsDrawnHeadless) {
    const DialogCase& dialog = GetParam().dialog;
    const std::vector<std::string> lines = input();
    const std::string script = Script(lines);

    // What the dialogs are to look like, and where they are. Over the saver,
    // the first step of the closing frames draws only the screen's outermost
    // pixels: the rest is the desktop picture where no dialog lies.
    Surface expected;
    e2e::Area area(e2e::kWidth, e2e::kHeight);
    if (dialog.saver) {
        // The saver's ticks run on behind the dialogs until the frame.
        const int ticks = (500 + kStepMs * static_cast<int>(lines.size()) + 1500) / 50;
        expected = headless("expected", "desktop", script, {"--ticks", std::to_string(ticks)});
        const std::vector<std::string> still{"--intro", "0", "--speed", "65535", "--ticks", "1"};
        area = WindowsArea(headless("still", "desktop", script, still), desktop_,
                           headless("still-inverted", "inverted", script, still), inverted_,
                           Box{1, 1, e2e::kWidth - 1, e2e::kHeight - 1});
    } else {
        expected = headless("expected", "desktop", script);
        area = WindowsArea(expected, desktop_, headless("expected-inverted", "inverted", script), inverted_,
                           Box{0, 0, e2e::kWidth, e2e::kHeight});
    }
    if (HasFailure()) return;
    const Box bounds = Bounds(area, e2e::kHeight);
    ASSERT_FALSE(bounds.empty()) << "no dialog in the headless picture";

    // The same on the display.
    xdotool({"mousemove", "5", "5"});
    velkaris_ = start({VELKARIS_BINARY, "--desktop", picture("desktop").string(), "--clock", kClock, "--config-dir",
                       config_.string(), mode()},
                      "velkaris.log");
    if (dialog.saver) {
        ASSERT_TRUE(e2e::WaitForWindow(display(), 20s)) << velkaris_->output();
        // Figures on the black of the opening.
        ASSERT_TRUE(e2e::Eventually([&] {
            const Surface now = shot();
            long black = 0;
            for (const auto p : now.pixels()) black += (p & 0xFFFFFF) == 0;
            return black > e2e::kWidth * e2e::kHeight / 2 && black < e2e::kWidth * e2e::kHeight;
        })) << velkaris_->output();
    } else {
        ASSERT_TRUE(focusOn(kConfigure)) << velkaris_->output();
    }
    play(lines);

    const Seen first = waitUntilShown(expected, area, 6s);
    keep(first.shot, "shown.png");
    std::printf("%s%s: %.3f %% of %ld pixels equal in the dialogs' area (best of %d screenshots)\n", dialog.name,
                GetParam().windowManager ? " with openbox" : "", 100.0 * first.comparison.equalShare(),
                first.comparison.compared, first.shots);
    const Box& d = first.comparison.bounds;
    EXPECT_EQ(first.comparison.differing, 0)
        << "the screen does not show the dialogs as drawn headless in " << bounds.left << "," << bounds.top << " - "
        << bounds.right << "," << bounds.bottom << ": " << first.comparison.differing << " pixels differ within "
        << d.left << "," << d.top << " - " << d.right << "," << d.bottom << "\n"
        << velkaris_->output();

    // A while later (time for the figures to move on) the dialogs show as they did.
    std::this_thread::sleep_for(500ms);
    const Seen later = waitUntilShown(expected, area, 3s);
    keep(later.shot, "shown-later.png");
    EXPECT_EQ(later.comparison.differing, 0) << "the dialogs lost pixels as the figures went on";
    if (dialog.saver) {
        e2e::Area behind = area;
        behind.marks.flip();
        EXPECT_GT(e2e::Compare(first.shot, later.shot, behind).differing, 0)
            << "the figures should go on behind the dialogs";
    }
    EXPECT_TRUE(velkaris_->running()) << velkaris_->output();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogsShownTest, ::testing::ValuesIn(AllRuns()), [](const auto& info) {
    return std::string(info.param.dialog.name) + (info.param.windowManager ? "WithOpenbox" : "Bare");
});

}  // namespace
