// The real binary: a headless saver run, the replay command, and bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/user.h"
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

TEST(CommandLine, ModuleInfo) {
    ProcessResult info = RunVelkaris("--module-info");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.output.find("VELKARIS-SCRNSAVE"), std::string::npos);
    EXPECT_NE(info.output.find("SCRNSAVE :Velkaris Varo 1 Facettra"), std::string::npos);
    EXPECT_NE(info.output.find("@7 HELPMESSAGEFILTERHOOKFUNCTION"), std::string::npos);
}

TEST(CommandLine, AHeadlessConfigurationRunPlaysItsInputScript) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "input.txt";
    const auto frame = dir.path() / "dialog.png";
    // The interval field has the focus: 120, then 8 figures (stored as 8), OK.
    testing_support::WriteFile(script, "# the settings\n100 type 120\n+50 key Tab\n+50 type 8\n+50 key Return\n");
    ProcessResult r = RunVelkaris("--headless 640x480 --config-dir " + dir.path().string() + " --input " +
                                  script.string() + " --frame " + frame.string() + " /c");
    EXPECT_EQ(r.exitCode, 1) << "configuration mode ends with 1";
    EXPECT_EQ(r.output, "");
    const std::string ini = testing_support::ReadFile(dir.path() / "control.ini");
    EXPECT_NE(ini.find("Speed=120"), std::string::npos) << ini;
    EXPECT_NE(ini.find("usedObjects=8"), std::string::npos) << ini;
    EXPECT_TRUE(std::filesystem::is_regular_file(frame));
}

TEST(InputScript, TimesAndEvents) {
    using Kind = platform::InputEvent::Kind;
    std::string error;
    auto script = ParseInputScript("  # comment\r\n\n200 key shift+Tab\n+100 click 10 20 right\n300 move 5 6\n"
                                   "+0 type \xC3\xA4" "B\n+5 down 1 2 middle\n+5 up 1 2\n",
                                   "s", error);
    ASSERT_TRUE(script) << error;
    struct Expected {
        uint32_t at;
        Kind kind;
        uint16_t key;
        char character;
        int button;
    } expected[] = {
        {200, Kind::KeyDown, VK_TAB, '\t', 0},   {200, Kind::KeyUp, VK_TAB, 0, 0},
        {300, Kind::ButtonDown, 0, 0, 1},         {300, Kind::ButtonUp, 0, 0, 1},
        {300, Kind::MouseMove, 0, 0, 0},          {300, Kind::KeyDown, 0xBA, '\xE4', 0},
        {300, Kind::KeyUp, 0xBA, 0, 0},           {300, Kind::KeyDown, VK_SHIFT, 0, 0},
        {300, Kind::KeyDown, 'B', 'B', 0},        {300, Kind::KeyUp, 'B', 0, 0},
        {300, Kind::KeyUp, VK_SHIFT, 0, 0},       {305, Kind::ButtonDown, 0, 0, 2},
        {310, Kind::ButtonUp, 0, 0, 0},
    };
    ASSERT_EQ(script->size(), std::size(expected));
    for (size_t i = 0; i < script->size(); ++i) {
        SCOPED_TRACE(i);
        const auto& got = (*script)[i];
        EXPECT_EQ(got.at, expected[i].at);
        EXPECT_EQ(got.event.kind, expected[i].kind);
        EXPECT_EQ(got.event.virtualKey, expected[i].key);
        EXPECT_EQ(got.event.character, expected[i].character);
        EXPECT_EQ(got.event.button, expected[i].button);
    }
    EXPECT_TRUE((*script)[0].event.shift);
    EXPECT_EQ((*script)[2].event.x, 10);
    EXPECT_EQ((*script)[2].event.y, 20);
}

TEST(CommandLine, BadInputScriptsAreToldWithTheirLine) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "s.txt";
    const std::pair<const char*, const char*> cases[] = {
        {"100 key Tab\nx key Tab\n", ":2: a line starts with its time in milliseconds"},
        {"100 key Tab\n50 key Tab\n", ":2: the time 50 comes before the line before's 100"},
        {"100 key Hyper\n", ":1: unknown key \"Hyper\""},
        {"100 key meta+a\n", ":1: unknown modifier \"meta\" (shift, ctrl or alt)"},
        {"100 press a\n", ":1: unknown event \"press\" (key, type, move, click, down or up)"},
        {"100 click 10\n", ":1: click takes X Y and a button (left, right, middle)"},
        {"100 click 10 20 thumb\n", ":1: unknown button \"thumb\" (left, right or middle)"},
        {"100 type\n", ":1: type needs a text"},
        {"100 type \xE2\x98\x83\n", ":1: type: a character outside code page 1252"},
        {"100\n", ":1: an event is missing after the time"},
    };
    for (const auto& [text, expected] : cases) {
        testing_support::WriteFile(script, text);
        ProcessResult r = RunVelkaris("--headless 64x48 --config-dir " + dir.path().string() + " --input " +
                                      script.string() + " /c");
        EXPECT_EQ(r.exitCode, 2) << text;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_NE(r.output.find(script.string() + expected), std::string::npos) << r.output;
    }
    ProcessResult folder = RunVelkaris("--headless 64x48 --input " + dir.path().string() + " /c");
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.output.find("it is not a file"), std::string::npos) << folder.output;
    ProcessResult windowed = RunVelkaris("--input " + script.string() + " /c");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("--input goes with --headless"), std::string::npos) << windowed.output;
}

}  // namespace
