// The Windows build under Wine, tested from the Linux build (label
// windows): headless runs of velkaris.scr write the Linux build's pictures
// byte for byte; on an X server of the tests' own, the saver covers the
// screen with the desktop picture it read from it, animates and ends on a
// key or a click, the configuration dialog shows what its headless picture
// shows and its OK writes control.ini in %APPDATA%\Velkaris, and the
// preview and the dialog go into windows of another program (Wine shows
// nothing that one program draws into another's window: there the tests
// look at the windows, not their pixels). One X server and one Wine server
// serve all the tests, each started once and stopped by its process id.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/image_file.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/test_pictures.h"
#include "tests/e2e/x11_probe.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/ci.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Box;
using e2e::ChildProcess;
using e2e::Eventually;
using e2e::Surface;

// The size of the tests' screen, of the pattern painted on its root and of the headless picture
// the dialog is compared with. They have to agree, because the pictures are compared pixel by
// pixel at the same coordinates.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kConfigure = "Velkaris: Varo 1 Facettra";

// Constants at namespace scope are initialised in the order they stand in, and kPrefix is built
// from this one, so it has to come first.
const fs::path kWindowsBuild = VELKARIS_WINDOWS_BUILD;
const fs::path kPrefix = kWindowsBuild / "deps" / "wine";
const fs::path kOutput = fs::path(VELKARIS_TEST_OUTPUT) / "wine";

// What the tests need to run, or why they cannot.
std::string Missing() {
    // The first thing found missing is the answer, and an empty string means the tests can run.
    // system.reg stands for the whole Wine prefix: Wine writes it when it sets one up.
    for (const fs::path& file : {fs::path(VELKARIS_WINE64), kWindowsBuild / "velkaris.scr",
                                 kWindowsBuild / "tests" / "velkaris-settings-window.exe", kPrefix / "system.reg"})
        if (!fs::exists(file)) return file.string() + " is missing (./scripts/build-windows makes it)";
    for (const char* program : {"Xvfb", "xdotool"})
        if (!e2e::HaveProgram(program)) return std::string(program) + " is not installed";
    return {};
}

// The X server and the Wine server of all the tests.
class WineDesktop : public ::testing::Environment {
public:
    // With something missing no server is started and server_ stays null. The old output goes
    // before the servers start, since both write their logs into that directory. The Wine server
    // gets the same WINEPREFIX as the tests' programs, which is what makes them share it. With -f
    // it stays in the foreground, so the process id held here remains the one to signal.
    void SetUp() override {
        missing_ = Missing();
        if (!missing_.empty()) return;
        fs::remove_all(kOutput);
        fs::create_directories(kOutput);
        server_ = std::make_unique<e2e::XvfbServer>(kWidth, kHeight, kOutput / "xvfb.log");
        // A Wine server that stays while the tests start programs, so that
        // each start takes a fifth of a second rather than two.
        wineServer_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{(fs::path(VELKARIS_WINE64).parent_path() / "wineserver").string(), "-f", "-p"},
            std::vector<std::string>{"WINEPREFIX=" + kPrefix.string()}, kOutput / "wineserver.log");
    }
    void TearDown() override {
        // SIGINT: the server lets Wine's own programs of the prefix end with it.
        if (wineServer_ && !wineServer_->waitFor(0s)) {
            // Reached only when waitFor(0s) returned nothing, so the process still runs and the id
            // is still its own. A server that has not gone 20 seconds after the signal is stopped
            // outright.
            kill(wineServer_->pid(), SIGINT);
            if (!wineServer_->waitFor(20s)) wineServer_->stop();
        }
        // The X server goes last, so that Wine's programs still have their display while they end.
        server_.reset();
    }

    const std::string& missing() const { return missing_; }
    // Needs the X server, so it may be called only when missing() is empty.
    const std::string& display() const { return server_->display(); }

private:
    std::string missing_;
    std::unique_ptr<e2e::XvfbServer> server_;
    std::unique_ptr<ChildProcess> wineServer_;
};

// Set in main before the tests run, and read by the fixture in its SetUp and whenever a program
// needs the display.
WineDesktop* TheDesktop = nullptr;

// "Z:\work\...": a file of this system as Windows programs under Wine name it.
std::string WindowsPath(const fs::path& path) {
    // The path is made absolute first: "Z:" before a relative path would mean the current
    // directory of that drive and not its root.
    std::string out = "Z:" + fs::absolute(path).string();
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// A program under Wine takes longer to show itself than one on X alone.
constexpr std::chrono::milliseconds kWinePatience = 20s;

// Gives each test an output directory of its own and the means to start programs on the shared
// servers, find their windows and take pictures of the screen. Tests share the screen and the Wine
// prefix, so each one has to see its programs end.
class WineTest : public ::testing::Test {
protected:
    // A parameterised test has slashes in its name, which would make nested directories.
    // "Runs/HeadlessPicture.IsTheLinuxBuildsByteForByte/Saver" becomes
    // "Runs_HeadlessPicture.IsTheLinuxBuildsByteForByte_Saver". What an earlier run left there is
    // removed, so an old picture cannot pass for a new one.
    void SetUp() override {
        if (!TheDesktop->missing().empty()) SKIP_UNLESS_ON_CI(TheDesktop->missing());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        output_ = kOutput / name;
        fs::remove_all(output_);
        fs::create_directories(output_);
    }

    // The empty override turns off mscoree and mshtml, without which Wine may stop to offer the
    // installation of Mono and Gecko. WINEDEBUG=-all keeps Wine's own messages quiet, as some
    // tests compare a program's output line for line.
    std::vector<std::string> environment() const {
        return {"WINEPREFIX=" + kPrefix.string(), "WINEDLLOVERRIDES=mscoree,mshtml=", "WINEDEBUG=-all",
                "DISPLAY=" + TheDesktop->display()};
    }
    // A Windows program under Wine on the tests' X server.
    std::unique_ptr<ChildProcess> windows(const fs::path& program, const std::vector<std::string>& args,
                                          const std::string& log) {
        std::vector<std::string> argv{VELKARIS_WINE64, program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(argv, environment(), output_ / log);
    }
    std::unique_ptr<ChildProcess> saver(const std::vector<std::string>& args, const std::string& log) {
        return windows(kWindowsBuild / "velkaris.scr", args, log);
    }
    // Waits for xdotool to finish and returns what it printed without the line ends. The exit code
    // is not looked at: a search without a match simply gives an empty text, which lets callers
    // ask again until a window appears.
    std::string xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess run(argv, {"DISPLAY=" + TheDesktop->display()}, output_ / "xdotool.out");
        run.waitFor(10s);
        std::string text = run.output();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // The first visible window of that name, 0 when there is none.
    std::string windowNamed(const std::string& name) {
        // xdotool takes the name as a regular expression and prints one id per line. "^Velkaris$"
        // therefore finds the saver's window but not the dialog, whose title goes on after that
        // word. Without a match getline leaves the id empty, and that is what callers test for.
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", name}));
        std::string id;
        std::getline(ids, id);
        return id;
    }
    // Reads the KEY=value lines of --shell and passes over other keys. The box's right and bottom
    // lie just outside the window: X=20 and WIDTH=284 give left 20 and right 304. If xdotool
    // prints nothing, the box is all zeros.
    Box geometry(const std::string& id) {
        int x = 0, y = 0, w = 0, h = 0;
        std::istringstream in(xdotool({"getwindowgeometry", "--shell", id}));
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const int v = std::atoi(line.c_str() + eq + 1);
            const std::string key = line.substr(0, eq);
            if (key == "X") x = v;
            if (key == "Y") y = v;
            if (key == "WIDTH") w = v;
            if (key == "HEIGHT") h = v;
        }
        return Box{x, y, x + w, y + h};
    }
    Surface shot(const std::string& keepAs = "") {
        Surface s = e2e::Screenshot(TheDesktop->display());
        if (!keepAs.empty()) keep(s, keepAs);
        return s;
    }
    void keep(const Surface& s, const std::string& name) {
        std::string error;
        // An expectation and not an assertion: a picture that cannot be kept fails the test but
        // does not cut short what it still has to check.
        EXPECT_TRUE(platform::gdi::WriteImage(s, (output_ / name).string(), error)) << error;
    }
    // The assertion leaves only this function, so the calling test goes on after a program that
    // did not end in time. The output is added to the message because the exit code alone seldom
    // tells the reason.
    static void ExpectEnds(ChildProcess& run, int code) {
        const auto ended = run.waitFor(30s);
        ASSERT_TRUE(ended) << "it still runs:\n" << run.output();
        EXPECT_EQ(*ended, code) << run.output();
    }

    fs::path output_;
};

// --- headless pictures -------------------------------------------------------

struct PictureCase {
    // Also the last part of the test's name, where gtest takes only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;  // before --config-dir and --frame
    const char* frame;              // the picture file's extension
    // Passed as the last argument. It also decides the exit code the test expects: 0 after "/s"
    // and 1 after "/c".
    const char* mode;
    // The lines of an input script given with --input, and control.ini, when not empty.
    std::vector<std::string> input = {};
    // Written to control.ini before the program starts. The empty default means that no file is
    // written and the program starts with an empty configuration directory.
    const char* settings = "";
};

// gtest finds this by its name and the argument's type, and then shows a failing case by name
// instead of dumping the bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

const std::string kPictures = std::string(VELKARIS_SOURCE_DIR) + "/docs/pictures/";
const std::string kDesktop = kPictures + "desktop.ppm";
// Uses the section that the dialog's OK writes too, here with Windows line ends and with nothing
// but the password switch set.
constexpr const char* kPasswordProtected = "[Screen Saver.Velkaris Varo1 Fac]\r\nPWProtected=1\r\n";

// The clock is fixed in each case, and so is the number of ticks for the saver's, so that both
// builds can be asked for the same picture. The clock of 4000000000 is above 2147483647, the
// largest signed 32-bit number, but still fits an unsigned one.
const PictureCase kPictureCases[] = {
    {"Saver", {"--headless", "640x480", "--clock", "1", "--ticks", "200"}, ".ppm", "/s"},
    {"SaverInItsOpening",
     {"--headless", "1024x768", "--clock", "123456", "--ticks", "40", "--intro", "7"},
     ".png",
     "/s"},
    {"SaverOverAPicture",
     {"--headless", "800x600", "--desktop", kDesktop, "--clock", "99", "--ticks", "150", "--speed", "20"},
     ".png",
     "/s"},
    {"SaverThatClearsOften",
     {"--headless", "320x240", "--clock", "4000000000", "--ticks", "600", "--figures", "5"},
     ".png",
     "/s"},
    {"Configuration",
     {"--headless", "640x480", "--clock", "0", "--desktop", kDesktop, "--input", kPictures + "configuration.input"},
     ".png",
     "/c"},
    {"ChangePassword",
     {"--headless", "640x480", "--clock", "0", "--desktop", kDesktop, "--input", kPictures + "change-password.input"},
     ".png",
     "/c"},
    {"Information",
     {"--headless", "640x480", "--clock", "0", "--desktop", kDesktop, "--input", kPictures + "information.input"},
     ".png",
     "/c"},
    {"Help",
     {"--headless", "640x480", "--clock", "0", "--desktop", kDesktop, "--input", kPictures + "help.input"},
     ".png",
     "/c"},
    // Password protection without a password: the prompt over the saver's
    // opening with what was typed, and the box for a wrong password.
    {"PasswordPrompt",
     {"--headless", "640x480", "--clock", "5", "--ticks", "40", "--desktop", kDesktop},
     ".png",
     "/s",
     {"300 key shift", "700 type abc"},
     kPasswordProtected},
    {"WrongPasswordBox",
     {"--headless", "640x480", "--clock", "5", "--ticks", "40", "--desktop", kDesktop},
     ".png",
     "/s",
     {"300 key shift", "700 type abc", "1000 key Return"},
     kPasswordProtected},
};

class HeadlessPicture : public WineTest, public ::testing::WithParamInterface<PictureCase> {};

// Runs the same arguments through both builds, one after the other, and compares first the exit
// codes and then the bytes of the picture files. The pictures are decoded only when the bytes
// differ, to say by how much.
TEST_P(HeadlessPicture, IsTheLinuxBuildsByteForByte) {
    if (IsSkipped()) return;
    const PictureCase& c = GetParam();
    // Does what both builds have in common; `start` is the only difference, launching the program
    // directly or under Wine. Each run has its own configuration directory, so neither sees
    // settings the other wrote. A run that does not end in time gives the code -1.
    const auto run = [&](const std::string& which, auto start) {
        const fs::path config = output_ / (which + "-config");
        fs::create_directories(config);
        if (*c.settings) testing_support::WriteFile(config / "control.ini", c.settings);
        const fs::path frame = output_ / (which + c.frame);
        std::vector<std::string> args = c.args;
        if (!c.input.empty()) {
            const fs::path input = output_ / "run.input";
            std::string lines;
            for (const std::string& line : c.input) lines += line + "\n";
            // Both runs write this same file with the same lines. That works because the first
            // program has been waited for before the second run begins.
            testing_support::WriteFile(input, lines);
            args.insert(args.end(), {"--input", input.string()});
        }
        args.insert(args.end(), {"--config-dir", config.string(), "--frame", frame.string(), c.mode});
        std::unique_ptr<ChildProcess> child = start(args, which + ".log");
        const auto code = child->waitFor(120s);
        EXPECT_TRUE(code) << which << " still runs";
        return std::make_pair(code.value_or(-1), frame);
    };
    const auto [linuxCode, linuxFrame] =
        run("linux", [&](const std::vector<std::string>& args, const std::string& log) {
            std::vector<std::string> argv{VELKARIS_BINARY};
            argv.insert(argv.end(), args.begin(), args.end());
            return std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, output_ / log);
        });
    const auto [windowsCode, windowsFrame] =
        run("windows", [&](const std::vector<std::string>& args, const std::string& log) { return saver(args, log); });
    EXPECT_EQ(windowsCode, linuxCode);
    // The line before only says that the builds agree; this one holds them to the right code, so
    // that both failing in the same way does not pass.
    EXPECT_EQ(linuxCode, std::string(c.mode) == "/s" ? 0 : 1);
    const std::string linux = testing_support::ReadFile(linuxFrame);
    const std::string windows = testing_support::ReadFile(windowsFrame);
    // Two empty files would be equal too, so there has to be a picture before equality means
    // anything.
    ASSERT_FALSE(linux.empty());
    if (windows == linux) return;
    std::string error;
    auto a = platform::gdi::ReadImage(linuxFrame.string(), error);
    auto b = platform::gdi::ReadImage(windowsFrame.string(), error);
    // Stays -1 in the message when a picture cannot be read or the sizes differ. A 0 there means
    // equal pixels in files whose bytes differ, which points to the writing of the file and not to
    // the drawing.
    long differing = -1;
    if (a && b && a->width() == b->width() && a->height() == b->height()) e2e::DifferenceBounds(*a, *b, &differing);
    ADD_FAILURE() << "the pictures differ (" << linux.size() << " and " << windows.size() << " bytes, " << differing
                  << " pixels): " << linuxFrame << " " << windowsFrame;
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessPicture, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- on the X server ------------------------------------------------------------

TEST_F(WineTest, TheSaverCoversTheScreenWithTheDesktopItReadAndAKeyEndsIt) {
    if (IsSkipped()) return;
    const Surface desktop = e2e::TestPattern(kWidth, kHeight);
    // Has to come before the saver starts, since the saver takes its picture from the screen as it
    // finds it.
    e2e::SetRootPicture(TheDesktop->display(), desktop);
    const fs::path config = output_ / "config";
    // No opening and the first tick a minute away: the saver's window shows
    // the picture it took from the screen before it covered it.
    auto run = saver({"--config-dir", config.string(), "--intro", "-3", "--speed", "65535", "/s"}, "velkaris.log");
    std::string id;
    // The condition stores the id as it asks for it, so once the wait succeeds `id` is the window
    // that was found.
    ASSERT_TRUE(Eventually([&] { return !(id = windowNamed("^Velkaris$")).empty(); }, kWinePatience)) << run->output();
    EXPECT_EQ(geometry(id), (Box{0, 0, kWidth, kHeight}));
    Surface now;
    EXPECT_TRUE(Eventually(
        [&] {
            now = shot();
            return e2e::DifferenceBounds(now, desktop).empty();
        },
        10s))
        << "the screen is not the desktop picture";
    // Keeps the last picture the wait looked at, so after a failure the file shows the very screen
    // that did not match.
    keep(now, "covered.png");
    // xdotool sends a key without a window to whichever has the focus. --sync waits until the
    // saver has it; otherwise the key could go elsewhere and the saver would run on.
    xdotool({"windowfocus", "--sync", id});
    xdotool({"key", "a"});
    ExpectEnds(*run, 0);
    EXPECT_TRUE(Eventually([&] { return windowNamed("^Velkaris$").empty(); }, kWinePatience));
}

TEST_F(WineTest, TheSaverAnimatesAndAClickEndsIt) {
    if (IsSkipped()) return;
    const Surface desktop = e2e::TestPattern(kWidth, kHeight);
    e2e::SetRootPicture(TheDesktop->display(), desktop);
    auto run = saver({"--config-dir", (output_ / "config").string(), "--clock", "1", "/s"}, "velkaris.log");
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = windowNamed("^Velkaris$")).empty(); }, kWinePatience)) << run->output();
    Surface first;
    // More than half of the screen has to differ from the desktop: 1024 * 768 / 2 is 393216, so at
    // least 393217 pixels. A few changed pixels, as from a window just opening, are not enough.
    // `first` keeps the picture that met this, for the comparison that follows.
    ASSERT_TRUE(Eventually(
        [&] {
            first = shot();
            long differing = 0;
            e2e::DifferenceBounds(first, desktop, &differing);
            return differing > kWidth * kHeight / 2;
        },
        kWinePatience))
        << "the saver did not take the desktop away";
    keep(first, "first.png");
    // Here a single changed pixel is enough, as it is measured against the saver's own earlier
    // picture and not the desktop.
    EXPECT_TRUE(Eventually([&] { return !e2e::DifferenceBounds(shot(), first).empty(); }, 10s))
        << "the figures do not move on";
    keep(shot(), "later.png");
    xdotool({"click", "1"});
    ExpectEnds(*run, 0);
}

TEST_F(WineTest, TheConfigurationDialogShowsItsHeadlessPictureAndOkWritesAppData) {
    if (IsSkipped()) return;
    // The settings of Wine's user, where Windows keeps every user's.
    fs::path roaming;
    // The user's name depends on who made the prefix, so the directory is searched for. Public is
    // left out because it is not a user's own; of several others the last one found is taken.
    for (const auto& user : fs::directory_iterator(kPrefix / "drive_c" / "users"))
        if (fs::is_directory(user.path() / "AppData" / "Roaming") && user.path().filename() != "Public")
            roaming = user.path() / "AppData" / "Roaming";
    ASSERT_FALSE(roaming.empty());
    const fs::path settings = roaming / "Velkaris";
    // Settings left by an earlier run would change what the dialog shows, while the headless
    // picture starts from an empty directory. The same removal at the end leaves the shared prefix
    // without them.
    fs::remove_all(settings);

    const fs::path headless = output_ / "headless.png";
    const fs::path headlessConfig = output_ / "headless-config";
    fs::create_directories(headlessConfig);
    // Drawn at the size of the tests' screen, so that the dialog is expected at the same
    // coordinates in both pictures.
    ChildProcess picture({VELKARIS_BINARY, "--headless", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                          "--config-dir", headlessConfig.string(), "--frame", headless.string(), "/c"},
                         {}, output_ / "headless.log");
    ASSERT_EQ(picture.waitFor(60s), 1) << picture.output();
    std::string error;
    const auto expected = platform::gdi::ReadImage(headless.string(), error);
    ASSERT_TRUE(expected) << error;

    // No --config-dir here, unlike in the other runs of the saver: the program has to find its
    // settings directory under AppData itself.
    auto run = saver({"/c"}, "velkaris.log");
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = windowNamed(kConfigure)).empty(); }, kWinePatience)) << run->output();
    // Used twice: it limits the comparison to the dialog, and it places the click on OK. With its
    // left edge at 370 the click goes to x = 607.
    const Box dialog = geometry(id);
    EXPECT_EQ(dialog.width(), 284);
    const e2e::Area area(kWidth, kHeight, {dialog});
    e2e::Comparison compared;
    const bool same = Eventually(
        [&] {
            compared = e2e::Compare(shot(), *expected, area);
            return compared.differing == 0;
        },
        10s);
    keep(shot(), "dialog.png");
    EXPECT_TRUE(same) << compared.differing << " of " << compared.compared << " pixels of the dialog differ";
    std::printf("the dialog's %ld pixels: %.4f equal to the headless picture\n", compared.compared,
                compared.equalShare());

    // OK, where the headless picture has it: the default button's middle.
    xdotool({"mousemove", std::to_string(dialog.left + 237), std::to_string(dialog.top + 42), "click", "1"});
    ExpectEnds(*run, 1);
    // Nothing was changed in the dialog, so these are the values it opened with, written out in
    // full. The text is compared exactly, with its order and its bare line feeds.
    EXPECT_EQ(testing_support::ReadFile(settings / "control.ini"),
              "[Screen Saver.Velkaris Varo1 Fac]\nSpeed=50\nusedObjects=1000\nPWProtected=0\n");
    fs::remove_all(settings);
}

// The desktop's settings window: the saver's window of /p HWND in it, and
// the dialog of /c:HWND belonging to it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Windows programs end their lines with a carriage return and a line feed. The return is taken
    // off before the test for emptiness, so "a\r\n\r\nb\n" gives "a" and "b". No line returned is
    // empty, and callers may look at its last character.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST_F(WineTest, ThePreviewIsAChildOfTheSettingsWindowOfItsSizeAndEndsWithIt) {
    if (IsSkipped()) return;
    auto run = windows(kWindowsBuild / "tests" / "velkaris-settings-window.exe",
                       {"preview", WindowsPath(kWindowsBuild / "velkaris.scr"), "152x112", "200x150"}, "settings.log");
    // Longer than the program's own three waits of 20 seconds, so that it can still print which
    // step failed before this wait gives up.
    const auto code = run->waitFor(90s);
    ASSERT_TRUE(code) << run->output();
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(Lines(run->output()), (std::vector<std::string>{"child Velkaris 152x112", "resized 200x150", "ended 0"}));
}

TEST_F(WineTest, TheDialogOfColonFormBelongsToTheSettingsWindow) {
    if (IsSkipped()) return;
    auto run = windows(kWindowsBuild / "tests" / "velkaris-settings-window.exe",
                       {"configure", WindowsPath(kWindowsBuild / "velkaris.scr")}, "settings.log");
    const auto code = run->waitFor(90s);
    ASSERT_TRUE(code) << run->output();
    // This is the settings window's own code, 0 when each step came in time. The saver's code is
    // the one in its last line: "ended 1", as for a configuration ended by OK.
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(Lines(run->output()), (std::vector<std::string>{"owned Velkaris: Varo 1 Facettra", "ended 1"}));
}

TEST_F(WineTest, TheFileCarriesTheNameTheSettingsListItByItsVersionItsIconAndItsManifest) {
    if (IsSkipped()) return;
    auto run = windows(kWindowsBuild / "tests" / "velkaris-settings-window.exe",
                       {"resources", WindowsPath(kWindowsBuild / "velkaris.scr")}, "settings.log");
    ASSERT_EQ(run->waitFor(60s), 0) << run->output();
    std::string version = VELKARIS_VERSION;
    while (std::count(version.begin(), version.end(), '.') < 3) version += ".0";
    EXPECT_EQ(Lines(run->output()), (std::vector<std::string>{"name Velkaris Varo 1 Facettra", "version " + version,
                                                              "icon 256x256", "manifest"}));
}

// The installer and the zip, made by ./scripts/build-windows.
fs::path Package(const std::string& extension) {
    // Looks only at the top of the build directory. Searching deeper would also find
    // tests/velkaris-settings-window.exe, which has the same beginning and extension as an
    // installer. If several files fit, the first one listed is taken, and the order of a listing
    // is not defined.
    for (const auto& entry : fs::directory_iterator(kWindowsBuild))
        if (entry.path().extension() == extension && entry.path().filename().string().rfind("velkaris-", 0) == 0)
            return entry.path();
    return {};
}

TEST_F(WineTest, TheInstallerPutsTheSaverWhereWindowsFindsItAndTheUninstallerTakesItAway) {
    if (IsSkipped()) return;
    const fs::path installer = Package(".exe");
    if (installer.empty()) SKIP_UNLESS_ON_CI("the installer is missing (./scripts/build-windows makes it)");
    const fs::path system32 = kPrefix / "drive_c" / "windows" / "system32";
    const fs::path programs = kPrefix / "drive_c" / "Program Files" / "Velkaris";
    // Installs without questions into the prefix that all the tests share; the uninstaller at the
    // end of this test takes it out again.
    auto install = windows(installer, {"/S"}, "install.log");
    ASSERT_EQ(install->waitFor(60s), 0) << install->output();
    for (const fs::path& file :
         {system32 / "velkaris.scr", system32 / "velkaris" / "velkaris.help",
          system32 / "velkaris" / "LiberationSans-Regular.ttf", system32 / "velkaris" / "LiberationSans-Bold.ttf",
          system32 / "velkaris" / "fonts-copyright.txt", programs / "Uninstall.exe", programs / "README.txt",
          programs / "copyright.txt"})
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(programs / "velkaris.scr")) << "the program is in System32 only";

    // The installed saver finds its fonts and help there: the information
    // box, with the help's words behind it, as the Linux build shows it.
    const std::vector<std::string> args{"--headless", "640x480", "--clock", "0",
                                        "--desktop",  kDesktop,  "--input", kPictures + "help.input"};
    // Runs a complete command line and returns the bytes of its picture. The name decides the
    // surroundings too: "linux" runs without additions, and another name gets Wine's variables.
    const auto picture = [&](const std::vector<std::string>& argv, const std::string& name) {
        const fs::path config = output_ / (name + "-config");
        fs::create_directories(config);
        std::vector<std::string> all = argv;
        all.insert(all.end(), {"--config-dir", config.string(), "--frame", (output_ / (name + ".png")).string(), "/c"});
        ChildProcess run(all, name == "linux" ? std::vector<std::string>{} : environment(), output_ / (name + ".log"));
        EXPECT_EQ(run.waitFor(60s), 1) << run.output();
        return testing_support::ReadFile(output_ / (name + ".png"));
    };
    // Started by its path on drive C and not from the build directory, so that it is the installed
    // copy that looks for its fonts and help.
    std::vector<std::string> installed{VELKARIS_WINE64, "C:\\windows\\system32\\velkaris.scr"};
    installed.insert(installed.end(), args.begin(), args.end());
    std::vector<std::string> linux{VELKARIS_BINARY};
    linux.insert(linux.end(), args.begin(), args.end());
    EXPECT_EQ(picture(installed, "installed"), picture(linux, "linux"));

    // The uninstaller hands its work to a copy of itself and returns.
    auto uninstall = windows(programs / "Uninstall.exe", {"/S"}, "uninstall.log");
    ASSERT_EQ(uninstall->waitFor(60s), 0) << uninstall->output();
    EXPECT_TRUE(
        Eventually([&] { return !fs::exists(system32 / "velkaris.scr") && !fs::exists(programs); }, kWinePatience))
        << "left behind: " << (fs::exists(system32 / "velkaris.scr") ? "velkaris.scr " : "")
        << (fs::exists(programs) ? programs.string() : "");
    EXPECT_FALSE(fs::exists(system32 / "velkaris"));
}

TEST_F(WineTest, TheZipHoldsTheSameFiles) {
    if (IsSkipped()) return;
    const fs::path zip = Package(".zip");
    if (zip.empty()) SKIP_UNLESS_ON_CI("the zip is missing (./scripts/build-windows makes it)");
    ChildProcess list({CMAKE_COMMAND, "-E", "tar", "tf", zip.string()}, {}, output_ / "list.txt");
    ASSERT_EQ(list.waitFor(30s), 0) << list.output();
    std::vector<std::string> files;
    // The archive may list directories as entries of their own, ending in a slash; only files are
    // compared.
    for (const std::string& line : Lines(list.output()))
        if (line.back() != '/') files.push_back(line);
    // The order in the archive does not matter. Sorting goes by character codes, and the expected
    // list has to follow it: capitals come before small letters, and "velkaris.scr" before
    // "velkaris/" because the dot comes before the slash.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"README.txt", "copyright.txt", "velkaris.scr",
                                        "velkaris/LiberationSans-Bold.ttf", "velkaris/LiberationSans-Regular.ttf",
                                        "velkaris/fonts-copyright.txt", "velkaris/velkaris.help"}));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Creating the object starts nothing. The servers start in its SetUp, which gtest calls once
    // before the first test.
    TheDesktop = new WineDesktop;
    ::testing::AddGlobalTestEnvironment(TheDesktop);  // gtest owns it
    return RUN_ALL_TESTS();
}
