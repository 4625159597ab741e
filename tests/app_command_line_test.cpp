// The real binary: a headless saver run, the replay command, and bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct ProcessResult {
    int exitCode;
    std::string output;  // standard output and standard error
};

ProcessResult RunVelkaris(const std::string& args) {
    std::string command = std::string(VELKARIS_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = pclose(pipe);
    return ProcessResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(HeadlessRun, FirstTickChoosesAndFillsBlackFiguresFollow) {
    testing_support::TempDir dir;
    auto trace = dir.path() / "run.trace";
    auto frame = dir.path() / "frame.png";
    ProcessResult r = RunVelkaris("--headless 640x480 --clock 1 --ticks 300 --config-dir " + dir.path().string() +
                        " --trace " + trace.string() + " --frame " + frame.string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = Lines(testing_support::ReadFile(trace));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "# surface 640 480");
    // Seed 1: the first draw, 41, picks 41 % 14 = 13, the instant black.
    auto tick1 = std::find(lines.begin(), lines.end(), "# tick 1");
    auto tick2 = std::find(lines.begin(), lines.end(), "# tick 2");
    ASSERT_NE(tick1, lines.end());
    ASSERT_NE(tick2, lines.end());
    std::vector<std::string> first(tick1 + 1, tick2);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "WritePrivateProfileString \"Screen Saver.Velkaris\" \"introType\" \"-1\" \"control.ini\"");
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const std::string& l) { return l.rfind("FillRect 0 0 640 480 ", 0) == 0; }));
    EXPECT_FALSE(std::any_of(first.begin(), first.end(),
                             [](const std::string& l) { return l.rfind("CreatePen", 0) == 0; }));
    // The second tick draws figures: its first pen is the figure after the draw of 41.
    auto pen = std::find_if(tick2, lines.end(), [](const std::string& l) { return l.rfind("CreatePen", 0) == 0; });
    ASSERT_NE(pen, lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("# tick ", 0) == 0; }),
              300);
    EXPECT_NE(testing_support::ReadFile(dir.path() / "control.ini").find("introType=-1"), std::string::npos);
    EXPECT_EQ(testing_support::ReadFile(frame).substr(1, 3), "PNG");

    // The same run again gives the same trace, byte for byte.
    auto again = dir.path() / "again.trace";
    RunVelkaris("--headless 640x480 --clock 1 --ticks 300 --config-dir " + dir.path().string() + " --trace " +
                again.string() + " /s");
    EXPECT_EQ(testing_support::ReadFile(again), testing_support::ReadFile(trace));
}

TEST(HeadlessRun, ReplayPaintsTheTraceOfARun) {
    testing_support::TempDir dir;
    auto trace = dir.path() / "run.trace";
    auto desk = dir.path() / "black.ppm";
    testing_support::WriteFile(desk, "P6\n64 48\n255\n" + std::string(64 * 48 * 3, '\0'));
    testing_support::WriteFile(dir.path() / "control.ini", "[Screen Saver.Velkaris]\nintroType=-3\n");
    ProcessResult r = RunVelkaris("--headless 64x48 --clock 7 --ticks 20 --desktop " + desk.string() + " --config-dir " +
                        dir.path().string() + " --trace " + trace.string() + " --frame " +
                        (dir.path() / "run.ppm").string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ProcessResult replay = RunVelkaris("--replay " + trace.string() + " --size 64x48 --fill 0x000000 --repeat 3 --frame " +
                             (dir.path() / "replay.ppm").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("best replay"), std::string::npos);
    EXPECT_EQ(testing_support::ReadFile(dir.path() / "replay.ppm"), testing_support::ReadFile(dir.path() / "run.ppm"));
}

TEST(CommandLine, BadOptionsGetOneLineAndExitTwo) {
    const char* cases[] = {
        "--bogus /s",
        "--headless 640 /s",
        "--headless 0x480 /s",
        "--headless 640x480 --ticks -3 /s",
        "--ticks 5 /s",
        "--replay /nonexistent.trace --size 10x10 --frame /tmp/x.png",
        "--fill 0xZZ",
        "--desktop /nonexistent.png --headless 64x48 /s",
    };
    for (const char* args : cases) {
        ProcessResult r = RunVelkaris(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        auto lines = Lines(r.output);
        EXPECT_EQ(lines.size(), 1u) << args << "\n" << r.output;
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].rfind("velkaris: ", 0), 0u) << lines[0];
        }
    }
}

TEST(CommandLine, ModuleInfoAndConfigurationMode) {
    ProcessResult info = RunVelkaris("--module-info");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.output.find("VELKARIS-SCRNSAVE"), std::string::npos);
    EXPECT_NE(info.output.find("SCRNSAVE :Velkaris Varo 1 Facettra"), std::string::npos);
    EXPECT_NE(info.output.find("@3 ARROWCONTROLPROC"), std::string::npos);
    EXPECT_NE(info.output.find("@7 HELPMESSAGEFILTERHOOKFUNCTION"), std::string::npos);
    testing_support::TempDir dir;
    ProcessResult config = RunVelkaris("--headless 64x48 --config-dir " + dir.path().string() + " /c");
    EXPECT_EQ(config.exitCode, 1);
    EXPECT_EQ(Lines(config.output).size(), 1u) << config.output;
}

}  // namespace
