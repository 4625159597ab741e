// Recording a run as an animated WebP (stopped by a signal, or by the
// memory), and the settings given for one run.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/record_progress.h"
#include "platform/gdi/image_file.h"
#include "platform/gdi/surface.h"
#include "tests/e2e/eventually.h"
#include "tests/support/test_support.h"

namespace {

using platform::gdi::Surface;
using testing_support::ReadFile;
using testing_support::RunVelkaris;
using testing_support::TempDir;

struct Frame {
    int endsAt;  // milliseconds from the start
    Surface picture;
};

// Every frame of an animated WebP, as a player shows it.
std::vector<Frame> Decode(const std::string& bytes, int* width = nullptr) {
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    EXPECT_NE(decoder, nullptr) << "not an animated WebP";
    std::vector<Frame> frames;
    if (!decoder) return frames;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    if (width) *width = static_cast<int>(info.canvas_width);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        Surface s(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
        const auto* words = reinterpret_cast<const uint32_t*>(pixels);
        for (size_t i = 0; i < s.pixels().size(); ++i) s.pixels()[i] = words[i] & 0xFFFFFF;
        frames.push_back(Frame{timestamp, std::move(s)});
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

// The frame on show at `at` milliseconds.
const Frame* FrameAt(const std::vector<Frame>& frames, int at) {
    for (const Frame& f : frames)
        if (at < f.endsAt) return &f;
    return nullptr;
}

const char* kRun = "--headless 320x240 --clock 1";

TEST(Record, SixtyTicksDecodeToTheScreensOfTheRun) {
    TempDir dir;
    const auto config = " --config-dir " + dir.path().string();
    const auto webp = dir.path() / "run.webp";
    auto r = RunVelkaris(std::string(kRun) + config + " --ticks 60 --record " + webp.string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string bytes = ReadFile(webp);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    ASSERT_EQ(bytes.substr(8, 4), "WEBP");
    int width = 0;
    const auto frames = Decode(bytes, &width);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(width, 320);
    EXPECT_NE(r.output.find("velkaris: wrote " + webp.string() + ": " + std::to_string(frames.size()) + " frames, " +
                            std::to_string(bytes.size()) + " bytes"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("recording ["), std::string::npos) << "no progress bar when not on a terminal";

    // The run starts on the desktop picture; tick N comes at N x 50 ms (the
    // default interval) and lasts until the next. A run of N ticks ends on
    // the screen that tick N made.
    std::string error;
    for (int ticks : {1, 2, 7, 30, 59, 60}) {
        SCOPED_TRACE("ticks " + std::to_string(ticks));
        const auto png = dir.path() / ("ticks" + std::to_string(ticks) + ".png");
        auto run = RunVelkaris(std::string(kRun) + config + " --ticks " + std::to_string(ticks) + " --frame " +
                               png.string() + " /s");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto expected = platform::gdi::ReadImage(png.string(), error);
        ASSERT_TRUE(expected) << error;
        const Frame* f = FrameAt(frames, ticks * 50);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->picture.pixels() == expected->pixels());
    }
    // The last frame lasts one interval.
    EXPECT_EQ(frames.back().endsAt, 61 * 50);
    EXPECT_FALSE(frames.front().picture.pixels() == frames.back().picture.pixels());
}

// On a terminal the progress is one line drawn again in place, narrower than
// the terminal (so that it never wraps), and its last count of frames is the
// file's. The run has ticks with nothing new to show, which make no frames.
TEST(Record, ProgressIsOneLineInPlaceThatFitsTheTerminalAndCountsTheFile) {
    for (int columns : {80, 50, 20})
        for (long n : {0L, 1L, 150L, 2147483647L}) {
            const std::string line = RecordProgress::Line(n, n ? n : 300, static_cast<int>(n), columns);
            EXPECT_LT(line.size(), static_cast<size_t>(columns)) << line;
            EXPECT_EQ(line.rfind("velkaris: recording", 0), 0u) << line;
        }
    EXPECT_TRUE(std::regex_match(RecordProgress::Line(150, 300, 151, 80),
                                 std::regex("velkaris: recording \\[(#+)(-+)\\] 50%, tick 150/300, 151 frames")))
        << RecordProgress::Line(150, 300, 151, 80);
    EXPECT_EQ(RecordProgress::Line(150, 300, 151, 50), "velkaris: recording [#####------] 50%, 151 frames");

    TempDir dir;
    const auto webp = dir.path() / "run.webp";
    for (int columns : {80, 50}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        // The terminal of `script`, made as wide as asked.
        auto r = RunVelkaris("--headless 320x240 --clock 2 --speed 0 --ticks 200 --config-dir " + dir.path().string() +
                                 " --record " + webp.string() + " /s\" /dev/null",
                             "script -qec \"stty cols " + std::to_string(columns) + "; ");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const size_t end = r.output.find("velkaris: wrote ");
        ASSERT_NE(end, std::string::npos) << r.output;
        const std::string progress = r.output.substr(0, end);
        EXPECT_EQ(progress.find('\n'), std::string::npos) << "the progress is one line";
        std::vector<std::string> drawn;
        for (size_t at = 0; (at = progress.find('\r', at)) != std::string::npos; ++at) {
            const size_t next = progress.find('\r', at + 1);
            std::string line = progress.substr(at + 1, (next == std::string::npos ? progress.size() : next) - at - 1);
            if (const size_t erase = line.find("\033[K"); erase != std::string::npos) line.erase(erase);
            if (!line.empty()) drawn.push_back(line);
        }
        ASSERT_GT(drawn.size(), 1u) << progress;
        for (const std::string& line : drawn) EXPECT_LT(line.size(), static_cast<size_t>(columns)) << line;

        std::smatch shown, told;
        const std::regex count("(\\d+) frames");
        ASSERT_TRUE(std::regex_search(drawn.back(), shown, count)) << drawn.back();
        const std::string final = r.output.substr(end);
        ASSERT_TRUE(std::regex_search(final, told, count)) << final;
        EXPECT_EQ(shown[1].str(), told[1].str()) << drawn.back() << "\n" << final;
        EXPECT_EQ(told[1].str(), std::to_string(Decode(ReadFile(webp)).size()));
        EXPECT_LT(std::stoi(told[1].str()), 201) << "the screens of 200 ticks and the first are not all new";
    }
}

TEST(Record, PathsThatCannotTakeTheRecordingAreRefusedBeforeTheRun) {
    TempDir dir;
    for (const std::string& target : {(dir.path() / "no" / "such" / "folder" / "run.webp").string(),
                                      dir.path().string() + "/", (dir.path() / "run.gif").string()}) {
        auto r =
            RunVelkaris(std::string(kRun) + " --config-dir " + dir.path().string() + " --record " + target + " /s");
        EXPECT_EQ(r.exitCode, 2) << target << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "control.ini")) << "the run must not start";
    }
    // A run that cannot start leaves no file where the recording would go.
    const auto target = dir.path() / "run.webp";
    testing_support::WriteFile(dir.path() / "damaged.png", "not a picture");
    auto r = RunVelkaris("--headless 64x48 --desktop " + (dir.path() / "damaged.png").string() + " --record " +
                         target.string() + " /s");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Whether the process has a handler for both SIGTERM and SIGINT.
bool CatchesStopSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            const unsigned long long both = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1));
            return (caught & both) == both;
        }
    return false;
}

// A recording asked to stop (SIGTERM, Ctrl+C) writes what it took so far,
// says so, and the program then ends by that signal.
TEST(Record, AStoppedRunKeepsWhatWasRecorded) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const auto webp = dir.path() / "run.webp";
        const auto errors = dir.path() / "errors";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            execl(VELKARIS_BINARY, VELKARIS_BINARY, "--headless", "320x240", "--ticks", "2000000000", "--config-dir",
                  dir.path().c_str(), "--record", webp.c_str(), "/s", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the run takes the signals (a signal before that ends it
        // before it records anything), it records for a while.
        EXPECT_TRUE(e2e::Eventually([&] { return CatchesStopSignals(child); }, std::chrono::seconds(20)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const std::string said = ReadFile(errors);
        const auto frames = Decode(ReadFile(webp));
        ASSERT_GE(frames.size(), 1u) << said;
        EXPECT_NE(
            said.find(std::string("velkaris: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " at tick "),
            std::string::npos)
            << said;
        EXPECT_NE(said.find("velkaris: wrote " + webp.string() + ": " + std::to_string(frames.size()) + " frame"),
                  std::string::npos)
            << said;
    }
}

// A recording that would take more memory than there is stops taking
// frames, says so, and writes what it took. Each frame here is a screen of
// noise sliding off; the address-space limit leaves room for a few dozen.
TEST(Record, ARecordingLargerThanTheMemoryStopsInTime) {
#if defined(VELKARIS_SANITIZED)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    TempDir dir;
    Surface noise(640, 480);
    std::mt19937 random(17);
    for (auto& p : noise.pixels()) p = random() & 0xFFFFFF;
    std::string error;
    ASSERT_TRUE(platform::gdi::WriteImage(noise, (dir.path() / "noise.ppm").string(), error)) << error;
    const auto webp = dir.path() / "run.webp";
    auto r = RunVelkaris("--headless 640x480 --ticks 3000 --intro 3 --desktop " + (dir.path() / "noise.ppm").string() +
                             " --config-dir " + dir.path().string() + " --record " + webp.string() + " /s",
                         "ulimit -v 150000;");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("velkaris: recording stopped at 0:0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("more would not fit in memory; " + webp.string() + " will hold the run up to there"),
              std::string::npos)
        << r.output;
    const auto frames = Decode(ReadFile(webp));
    EXPECT_GE(frames.size(), 5u);
    EXPECT_LT(frames.size(), 500u);
    EXPECT_NE(r.output.find("wrote " + webp.string() + ": " + std::to_string(frames.size()) + " frames"),
              std::string::npos)
        << r.output;
#endif
}

TEST(RunSettings, StandForControlIniAndWriteNothing) {
    TempDir dir;
    const std::string ini =
        "[Screen Saver.Velkaris Varo1 Fac]\r\nSpeed=50\r\nusedObjects=1000\r\n\r\n"
        "[Screen Saver.Velkaris]\r\nintroType=5\r\n";
    testing_support::WriteFile(dir.path() / "control.ini", ini);
    const auto webp = dir.path() / "run.webp";
    const auto trace = dir.path() / "run.trace";
    auto r = RunVelkaris(std::string(kRun) + " --config-dir " + dir.path().string() +
                         " --ticks 40 --speed 20 --figures 5 --intro -1 --record " + webp.string() + " --trace " +
                         trace.string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadFile(dir.path() / "control.ini"), ini) << "the file must stay as it was";

    // Speed: every frame lasts 20 ms.
    const auto frames = Decode(ReadFile(webp));
    ASSERT_GE(frames.size(), 2u);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ((frames[i].endsAt - frames[i - 1].endsAt) % 20, 0);
    // The intro: -1 chose at random (and wrote -1 back, into the run's value
    // only), not the slide of the file's 5.
    const std::string text = ReadFile(trace);
    EXPECT_NE(text.find("WritePrivateProfileString \"Screen Saver.Velkaris\" \"introType\" \"-1\""), std::string::npos);
    // Figures: the screen is cleared after every 5 figures.
    size_t clears = 0;
    for (size_t at = text.find("FillRect 0 0 320 240"); at != std::string::npos;
         at = text.find("FillRect 0 0 320 240", at + 1))
        ++clears;
    EXPECT_GE(clears, 5u) << "40 ticks of one to five figures clear often with 5 figures a screen";
}

}  // namespace
