// The real program on the headless host: the trace and the final frame of a
// saver run agree with each other, a headless run goes on beside a running
// instance, and bad host options are told in one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/gdi/image_file.h"
#include "tests/support/test_support.h"

namespace {

namespace gdi = platform::gdi;
using testing_support::ReadFile;
using testing_support::TempDir;

struct Outcome {
    int exitCode;
    std::string errors;
};

class AppRunTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& arguments) {
        const auto errors = dir_.path() / "stderr.txt";
        const std::string command = std::string(VELKARIS_BINARY) + " " + arguments + " 2>" + errors.string();
        const int status = std::system(command.c_str());
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
    }
    std::string Path(const std::string& name) { return (dir_.path() / name).string(); }
    std::string Headless(int ticks) {
        return "--headless 160x120 --clock 1 --ticks " + std::to_string(ticks) + " --config-dir " +
               dir_.path().string();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    TempDir dir_;
};

TEST_F(AppRunTest, TheFrameIsWhatTheTraceOfTheSaverWindowPaints) {
    // A desktop picture of our own: the transitions move it around.
    gdi::Surface desktop(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) desktop.set(x, y, static_cast<gdi::Pixel>((x * 1601) ^ (y * 40503)) & 0xFFFFFF);
    std::string error;
    ASSERT_TRUE(gdi::WriteImage(desktop, Path("desktop.ppm"), error)) << error;
    for (const char* intro : {"-1", "4", "11"}) {
        SCOPED_TRACE(intro);
        testing_support::WriteFile(dir_.path() / "control.ini",
                                   std::string("[Screen Saver.Velkaris]\nintroType=") + intro + "\n");
        Outcome run = Run(Headless(40) + " --desktop " + Path("desktop.ppm") + " --trace " + Path("run.trace") +
                          " --frame " + Path("frame.png") + " /s");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::string trace = ReadFile(Path("run.trace"));
        // The window's first painting (it draws nothing), then the ticks.
        EXPECT_EQ(trace.rfind("# surface 160 120\nSetTimer 200 50\nGetDC\nReleaseDC\n# tick 1\n", 0), 0u)
            << trace.substr(0, 200);
        EXPECT_EQ(Count(trace, "# tick "), 40);
        EXPECT_NE(trace.find("# tick 40\n"), std::string::npos);

        Outcome replay = Run("--replay " + Path("run.trace") + " --size 160x120 --init " + Path("desktop.ppm") +
                             " --frame " + Path("replayed.png"));
        ASSERT_EQ(replay.exitCode, 0) << replay.errors;
        auto frame = gdi::ReadImage(Path("frame.png"), error);
        auto replayed = gdi::ReadImage(Path("replayed.png"), error);
        ASSERT_TRUE(frame && replayed) << error;
        EXPECT_TRUE(frame->pixels() == replayed->pixels());
    }
}

// A headless run is a preview or a test: an instance on the desktop (an
// open configuration dialog or a saver, which hold the lock) does not stop it.
TEST_F(AppRunTest, AHeadlessRunGoesOnBesideARunningInstance) {
    int fd = ::open(Path(".velkaris-saver.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Outcome run = Run(Headless(40) + " --trace " + Path("run.trace") + " --frame " + Path("run.png") + " /s");
    ::close(fd);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(ReadFile(Path("run.trace")), "# tick "), 40);
    std::string error;
    auto frame = gdi::ReadImage(Path("run.png"), error);
    ASSERT_TRUE(frame) << error;
    EXPECT_NE(std::count(frame->pixels().begin(), frame->pixels().end(), 0u), 160 * 120) << "a black screen";
}

TEST_F(AppRunTest, BadHostOptionsAreToldInOneLine) {
    const std::string cases[] = {
        "--headless 0x5 /s",
        "--frame " + Path("f.png") + " /s",
        Headless(3) + " --trace " + Path("no/such/folder/t.trace") + " /s",
        Headless(3) + " --desktop " + Path("missing.png") + " /s",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        Outcome run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(Count(run.errors, "\n"), 1) << run.errors;
        EXPECT_EQ(run.errors.rfind("velkaris: ", 0), 0u) << run.errors;
    }
}

}  // namespace
