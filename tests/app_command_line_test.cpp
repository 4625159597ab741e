// The real binary: a headless saver run, the replay command, and bad options.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/host/headless/headless_host.h"
#include "platform/user.h"
#include "tests/support/ci.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunVelkaris;

// Runs the built program through RunVelkaris and checks its exit code, its output and the files it
// leaves; where single events matter, ParseInputScript is called directly. A TempDir passed as
// --config-dir keeps a run's control.ini apart from the user's own. Exit code 2 stands for refused
// options or input, 1 for a failed write or the end of configuration mode. Lines splits output at
// newlines so that messages can be counted: "a\n" is one line, blank lines in between are kept,
// and empty text gives none.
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
    // The fixed clock makes the random draws repeatable; the first choice expected below and the
    // byte comparison at the end both rest on it.
    ProcessResult r = RunVelkaris("--headless 640x480 --clock 1 --ticks 300 --config-dir " + dir.path().string() +
                                  " --trace " + trace.string() + " --frame " + frame.string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = Lines(testing_support::ReadFile(trace));
    // Ends the test before lines[0] is read, which would be undefined on an empty vector.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "# surface 640 480");
    // Seed 1: the first draw, 41, picks 41 % 14 = 13, the instant black.
    auto tick1 = std::find(lines.begin(), lines.end(), "# tick 1");
    // The lines between the two headings are what the first tick did; both must be found before
    // that range is copied.
    auto tick2 = std::find(lines.begin(), lines.end(), "# tick 2");
    ASSERT_NE(tick1, lines.end());
    ASSERT_NE(tick2, lines.end());
    std::vector<std::string> first(tick1 + 1, tick2);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "WritePrivateProfileString \"Screen Saver.Velkaris\" \"introType\" \"-1\" \"control.ini\"");
    // rfind with position 0 matches only at the start of a line, so this is a prefix test and
    // whatever follows the four coordinates is left open.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [](const std::string& l) { return l.rfind("FillRect 0 0 640 480 ", 0) == 0; }));
    // A pen here would mean that figures were already being drawn in the tick that fills the
    // screen.
    EXPECT_FALSE(
        std::any_of(first.begin(), first.end(), [](const std::string& l) { return l.rfind("CreatePen", 0) == 0; }));
    // The second tick draws figures: its first pen is the figure after the draw of 41.
    auto pen = std::find_if(tick2, lines.end(), [](const std::string& l) { return l.rfind("CreatePen", 0) == 0; });
    ASSERT_NE(pen, lines.end());
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("# tick ", 0) == 0; }),
        300);
    // The value seen in the trace must also have reached the file on disk.
    EXPECT_NE(testing_support::ReadFile(dir.path() / "control.ini").find("introType=-1"), std::string::npos);
    // A PNG file starts with one non-letter byte followed by the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(testing_support::ReadFile(frame).substr(1, 3), "PNG");

    // The same run again gives the same trace, byte for byte.
    auto again = dir.path() / "again.trace";
    // This run finds the control.ini left by the first one, which itself started without any, and
    // it writes no frame. Neither difference may show in the trace.
    RunVelkaris("--headless 640x480 --clock 1 --ticks 300 --config-dir " + dir.path().string() + " --trace " +
                again.string() + " /s");
    EXPECT_EQ(testing_support::ReadFile(again), testing_support::ReadFile(trace));
}

TEST(HeadlessRun, ReplayPaintsTheTraceOfARun) {
    testing_support::TempDir dir;
    auto trace = dir.path() / "run.trace";
    auto desk = dir.path() / "black.ppm";
    // A binary PPM header and 64 * 48 * 3 = 9216 zero bytes: a black picture of the same size as
    // the screen. The replay gets the same starting picture from --fill 0x000000.
    testing_support::WriteFile(desk, "P6\n64 48\n255\n" + std::string(64 * 48 * 3, '\0'));
    testing_support::WriteFile(dir.path() / "control.ini", "[Screen Saver.Velkaris]\nintroType=-3\n");
    ProcessResult r = RunVelkaris("--headless 64x48 --clock 7 --ticks 20 --desktop " + desk.string() +
                                  " --config-dir " + dir.path().string() + " --trace " + trace.string() + " --frame " +
                                  (dir.path() / "run.ppm").string() + " /s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Size and fill repeat the conditions of the run, since the trace holds the drawing calls and
    // not the picture they started on. Playing it three times must still end in the picture of a
    // single run.
    ProcessResult replay =
        RunVelkaris("--replay " + trace.string() + " --size 64x48 --fill 0x000000 --repeat 3 --frame " +
                    (dir.path() / "replay.ppm").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("best replay"), std::string::npos);
    // Both frames are PPM, which stores plain pixels, so equal bytes mean equal pictures.
    EXPECT_EQ(testing_support::ReadFile(dir.path() / "replay.ppm"), testing_support::ReadFile(dir.path() / "run.ppm"));
}

// Exit code 2 and one short line, naming the option, for every bad value.
void ExpectRefused(const std::string& args, const std::string& shell = "") {
    ProcessResult r = RunVelkaris(args, shell);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    auto lines = Lines(r.output);
    // A failed ASSERT returns from this helper only, so the caller goes on to its next case; here
    // it also guards lines[0].
    ASSERT_EQ(lines.size(), 1u) << args << "\n" << r.output;
    EXPECT_EQ(lines[0].rfind("velkaris: ", 0), 0u) << lines[0];
    EXPECT_LE(lines[0].size(), 120u) << lines[0];
}

TEST(CommandLine, BadOptionsGetOneLineAndExitTwo) {
    // Besides malformed numbers, the list probes the edges: 8193 is one past the 8192 accepted
    // below, 4 and 1001 lie just outside the dialog's 5 to 1000, and 65536 is one more than a WORD
    // holds. 4294967360 is 2^32 + 64, which a parser that dropped the high bits would take for a
    // valid 64. Other cases join options that are fine alone but do not go together, such as
    // --window-id with --windowed.
    const char* cases[] = {
        "--bogus /s",
        "--headless 640 /s",
        "--headless 0x480 /s",
        "--headless 640x480 --ticks -3 /s",
        "--ticks 5 /s",
        "--replay /nonexistent.trace --size 10x10 --frame /tmp/x.png",
        "--fill 0xZZ",
        "--desktop /nonexistent.png --headless 64x48 /s",
        // Numbers are whole decimal numbers in range, taken as typed.
        "--headless 4294967360x48 /s",
        "--headless \" 64x 48\" /s",
        "--headless 64x48x2 /s",
        "--headless +64x48 /s",
        "--headless 8193x48 /s",
        "--headless 64x48 --ticks 99999999999999999999 /s",
        "--headless 64x48 --ticks -1 /s",
        "--headless 64x48 --ticks 0 /s",
        "--headless 64x48 --ticks 1.5 /s",
        "--headless 64x48 --ticks 1e3 /s",
        "--headless 64x48 --ticks \" 5\" /s",
        "--headless 64x48 --ticks 0x10 /s",
        "--headless 64x48 --clock 18446744073709551616 /s",
        "--headless 64x48 --clock 4294967296 /s",
        "--headless 64x48 --clock -1 /s",
        "--replay /dev/null --size 10x10 --repeat 0 --frame /tmp/x.png",
        "--fill 0x1000000",
        "--dump-dir /tmp --headless 64x48 /s",
        "--speed 65536 /s",
        "--speed -1 /s",
        "--figures 4 /s",
        "--figures 1001 /s",
        "--intro 13 /s",
        "--intro -4 /s",
        "--intro 2x /s",
        "--headless 64x48 --speed 100 /c",
        "--headless 64x48 --intro -2",
        "--root --headless 64x48 /s",
        "--window-id 0x1234 --windowed 64x48 /s",
        "--window-id 0x1234 /c",
        "--headless 64x48 --record run.gif /s",
    };
    for (const char* args : cases) ExpectRefused(args);
    // An empty value is never the option left out: "" would be the user's
    // own settings folder, or no output at all.
    for (const char* option : {"--config-dir", "--frame", "--trace", "--record", "--input"}) {
        // The quotes reach the shell, which turns them into an empty argument; without them the
        // option would be followed directly by /s.
        ProcessResult r = RunVelkaris(std::string("--headless 64x48 --ticks 2 ") + option + " \"\" /s");
        EXPECT_EQ(r.exitCode, 2) << option << ": " << r.output;
        EXPECT_EQ(r.output, std::string("velkaris: ") + option + ": the value is empty\n");
    }
    // The accepted side of the same ranges: 2147483647 is 2^31 - 1 and 4294967295 is 2^32 - 1.
    // With --module-info the run need not play two billion ticks.
    ProcessResult limits = RunVelkaris("--headless 8192x1 --ticks 2147483647 --clock 4294967295 --module-info");
    EXPECT_EQ(limits.exitCode, 0) << limits.output;
}

// Only regular files are read: a FIFO never blocks, a folder is told apart.
TEST(CommandLine, InputsThatAreNotFilesAreRefused) {
    testing_support::TempDir dir;
    const std::string fifo = (dir.path() / "pipe.png").string();
    // Opening a pipe that has no writer waits for one, so a program that opened its input without
    // looking at its kind would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string frame = (dir.path() / "out.png").string();
    const auto trace = dir.path() / "empty.trace";
    // This trace is acceptable by itself, so in the third case below the refusal has to come from
    // the --init file.
    testing_support::WriteFile(trace, "# surface 10 10\n");
    ExpectRefused("--headless 64x48 --desktop " + fifo + " /s");
    ExpectRefused("--replay " + fifo + " --size 10x10 --frame " + frame);
    ExpectRefused("--replay " + trace.string() + " --size 10x10 --init " + fifo + " --frame " + frame);
    EXPECT_FALSE(std::filesystem::exists(frame));
}

// An output is written whole or not at all: what is not a regular file is
// refused before the run, a failed write is exit 1 with one line and keeps
// the old file, and no new or empty file is left.
TEST(CommandLine, OutputsAreWrittenWholeOrNotAtAll) {
    testing_support::TempDir dir;
    const std::string config = " --config-dir " + dir.path().string();
    const auto keep = dir.path() / "keep.png";
    const auto trace = dir.path() / "run.trace";
    const auto empty = dir.path() / "empty.trace";
    // Plain text instead of a picture: any write to this file, even of a valid frame, shows when
    // it is read back.
    testing_support::WriteFile(keep, "the old picture");
    testing_support::WriteFile(empty, "# surface 640 480\n");
    // /dev/full accepts an open and fails at the write, which would be exit 1. The expected exit 2
    // shows that the target was judged by its kind beforehand.
    for (const std::string& target : {std::string("/dev/full"), std::string("/dev/null"), dir.path().string()}) {
        ExpectRefused("--headless 64x48 --ticks 2" + config + " --frame " + target + " /s");
        ExpectRefused("--headless 64x48 --ticks 2" + config + " --trace " + target + " /s");
        ExpectRefused("--replay " + empty.string() + " --size 10x10 --frame " + target);
    }
    // A program that writes a temporary file and renames it over its target could, run as root,
    // replace the device with a regular file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // The parent folder does not exist, and that too is told as a bad option, with exit 2, and not
    // as a failed write.
    ExpectRefused("--headless 64x48" + config + " --frame " + (dir.path() / "no/such/folder.png").string() + " /s");

    // A disk that fills up: the file size limit makes every write past 4 KB fail.
    const std::string fullDisk = "trap \"\" XFSZ; ulimit -f 4;";
    // keep.png exists already and the other two do not, so the loop covers both promises: an old
    // file survives, and no new one appears.
    for (const std::string& outputs :
         {" --frame " + keep.string(), " --trace " + trace.string(), " --frame " + (dir.path() / "new.ppm").string()}) {
        SCOPED_TRACE(outputs);
        // The run is large enough to meet the limit: as PPM, for instance, a 640x480 frame needs
        // 921600 bytes.
        ProcessResult r = RunVelkaris("--headless 640x480 --ticks 50" + config + outputs + " /s", fullDisk);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        ASSERT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
    }
    // The replay writes its frame under the same limit. keep.png is read back only after this, so
    // one comparison covers both attempts on it.
    ProcessResult replay =
        RunVelkaris("--replay " + empty.string() + " --size 640x480 --frame " + keep.string(), fullDisk);
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_EQ(testing_support::ReadFile(keep), "the old picture");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.insert(entry.path().filename());
    // Two files written by the test, the settings and their lock are all that may remain. A
    // temporary file from a failed write would show up as an extra name, as would run.trace or
    // new.ppm.
    EXPECT_EQ(left, (std::set<std::string>{"keep.png", "empty.trace", "control.ini", ".control.ini.lock"}));

    // A file the user may not write stays as it is.
    chmod(keep.c_str(), 0444);
    // Root may write to a file of mode 0444, so under root the program is started as the user
    // nobody.
    ProcessResult readOnly = RunVelkaris("--headless 64x48 --ticks 2" + config + " --frame " + keep.string() + " /s",
                                         geteuid() == 0 ? "setpriv --reuid nobody --clear-groups" : "");
    // Under root without setpriv the run could not be made as another user and proves nothing, so
    // its result is not looked at.
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) == 0) {
        EXPECT_EQ(readOnly.exitCode, 2) << readOnly.output;
        EXPECT_EQ(testing_support::ReadFile(keep), "the old picture");
    }
}

// A write that meets a file-size limit (ulimit -f) or a full disk fails
// with the reason of that write, exit 1, and leaves nothing behind; the
// program does not die of the limit. A control.ini larger than the limit
// is kept as it was, and the saver runs on.
TEST(CommandLine, AWriteThatMeetsAFileSizeLimitOrAFullDiskSaysWhy) {
    testing_support::TempDir dir;
    const auto out = dir.path() / "out";
    const auto settings = dir.path() / "settings";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(settings);
    testing_support::GiveToOrdinaryUser(dir.path());
    const std::string fullDisk = testing_support::OnFullDisk(out);
    // OnFullDisk gives a shell prefix, or an empty string if no such file system can be set up;
    // without one the second kind of failure cannot be produced.
    if (fullDisk.empty()) SKIP_UNLESS_ON_CI("no file system of a command's own can be had here (unshare, mount)");
    // Each pair is a shell prefix and the system's own wording for the error it causes. Unlike the
    // test above, the ulimit comes without a trap, so SIGXFSZ would end a program that does not
    // handle it itself.
    const std::pair<std::string, std::string> limits[] = {
        {"ulimit -f 20;" + testing_support::AsOrdinaryUser(), "File too large"},
        {fullDisk, "No space left on device"},
    };
    // Two picture formats, the text trace and the animation, so that different kinds of output
    // each meet both limits: eight runs in all.
    const std::pair<const char*, const char*> outputs[] = {
        {"--frame", "x.png"}, {"--frame", "x.ppm"}, {"--trace", "run.trace"}, {"--record", "run.webp"}};
    for (const auto& [limit, reason] : limits) {
        for (const auto& [option, name] : outputs) {
            SCOPED_TRACE(std::string(reason) + ", " + option + " " + name);
            const std::string target = (out / name).string();
            // Every output of this run is larger than the limit's 10 KB.
            ProcessResult r = RunVelkaris("--headless 640x480 --ticks 60 --clock 1 --config-dir " + settings.string() +
                                              " " + option + " " + target + " /s",
                                          limit);
            EXPECT_EQ(r.exitCode, 1) << r.output;
            // The whole output is compared, so the path and the reason must be exact and nothing
            // else may be printed.
            EXPECT_EQ(r.output, "velkaris: cannot write " + target + ": " + reason + "\n");
            EXPECT_TRUE(std::filesystem::is_empty(out));
            // What a failing case left has been reported by now; clearing it keeps the next output
            // from being blamed for it.
            for (const auto& entry : std::filesystem::directory_iterator(out)) std::filesystem::remove(entry.path());
        }
    }
    // Each line has 16 bytes, so the loop stops after 3750 of them at exactly 60000 bytes, over a
    // limit of 20 blocks whether a block is 512 or 1024 bytes. The text holds no introType, the
    // value seen written in the first tick of a run.
    std::string large;
    while (large.size() < 60000) large += "; kept as it is\n";
    testing_support::WriteFile(settings / "control.ini", large);
    ProcessResult saver =
        RunVelkaris("--headless 64x48 --ticks 5 --config-dir " + settings.string() + " /s", "ulimit -f 20;");
    EXPECT_EQ(saver.exitCode, 0) << saver.output;
    EXPECT_EQ(testing_support::ReadFile(settings / "control.ini"), large);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(settings)) left.insert(entry.path().filename());
    // The lock file stays beside the settings; a third name would be the remains of the write that
    // failed.
    EXPECT_EQ(left, (std::set<std::string>{"control.ini", ".control.ini.lock"}));
}

// Dump lines of a replayed trace write only into the folder given with
// --dump-dir, under plain names.
TEST(CommandLine, ReplayDumpsOnlyIntoTheDumpFolder) {
    testing_support::TempDir dir;
    const auto dumps = dir.path() / "dumps";
    std::filesystem::create_directory(dumps);
    const std::string frame = " --frame " + (dir.path() / "end.ppm").string();
    // Wraps the dump line under test in a small drawing and replays it. The dump comes after the
    // rectangle and inside the GetDC and ReleaseDC pair; t.trace is written anew for each call.
    auto replay = [&](const std::string& dumpLine, const std::string& options) {
        const auto trace = dir.path() / "t.trace";
        testing_support::WriteFile(trace, "# surface 8 8\nGetDC\nRectangle 1 1 6 6\n" + dumpLine + "\nReleaseDC\n");
        return RunVelkaris("--replay " + trace.string() + " --size 8x8" + options + frame);
    };
    ProcessResult plain = replay("Dump one.ppm", " --dump-dir " + dumps.string());
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    // Nothing is drawn after the dump line, so the dumped picture and the final frame must be the
    // same.
    EXPECT_EQ(testing_support::ReadFile(dumps / "one.ppm"), testing_support::ReadFile(dir.path() / "end.ppm"));

    const std::string outside = (dir.path() / "outside.ppm").string();
    // An absolute path, a step up out of the folder and a leading dot are three ways in which a
    // name is not plain.
    for (const std::string& line :
         {"Dump " + outside, std::string("Dump ../outside.ppm"), std::string("Dump .hidden.ppm")}) {
        ProcessResult r = replay(line, " --dump-dir " + dumps.string());
        EXPECT_EQ(r.exitCode, 2) << line << "\n" << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
    }
    // Here no dump folder is given, and the message has to name the option that is needed.
    ProcessResult noFolder = replay("Dump " + outside, "");
    EXPECT_EQ(noFolder.exitCode, 2) << noFolder.output;
    EXPECT_NE(noFolder.output.find("--dump-dir"), std::string::npos) << noFolder.output;
    // Seen from the dumps folder, ../outside.ppm is the same file as the absolute path, so one
    // check covers both.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".hidden.ppm"));
}

// A screen that cannot be had in memory is a clear error, not an abort.
TEST(CommandLine, AScreenLargerThanTheMemoryIsAClearError) {
#if defined(VELKARIS_SANITIZED)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    testing_support::TempDir dir;
    // 8192 is the largest side the options accept, so the size gets past the option check and the
    // failure comes later, with exit 1 and not 2. The screen has 8192 * 8192 = 67108864 pixels,
    // and the limit leaves about 400 MB of address space for the whole process.
    ProcessResult r =
        RunVelkaris("--headless 8192x8192 --ticks 2 --config-dir " + dir.path().string() + " /s", "ulimit -v 400000;");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(Lines(r.output), std::vector<std::string>{"velkaris: not enough memory for a 8192x8192 screen"});
#endif
}

// Every folder the run makes is the user's alone, whatever the umask; a
// settings lock held elsewhere fails the first tick's write instead of
// stopping the run.
TEST(HeadlessRun, SettingsFolderIsOwnerOnlyAndAHeldLockFailsTheWrite) {
    testing_support::TempDir dir;
    // None of the three levels exists yet, so the run has to make each of them.
    const auto folder = dir.path() / "a" / "b" / "velkaris";
    // A umask of 000 takes no permission bits away, so a folder that ends up as 0700 was asked for
    // as 0700.
    ProcessResult r = RunVelkaris("--headless 64x48 --ticks 3 --config-dir " + folder.string() + " /s", "umask 000;");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& made : {dir.path() / "a", dir.path() / "a" / "b", folder}) {
        struct stat st {};
        ASSERT_EQ(stat(made.c_str(), &st), 0);
        // The mask drops the file type from st_mode but keeps the setuid, setgid and sticky bits,
        // so a stray one of those would fail as well.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
    }
    // With the old file gone, a control.ini found later must come from one of the runs below.
    std::filesystem::remove(folder / "control.ini");

    const auto lockFile = folder / ".control.ini.lock";
    int holder = open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
    // The lock belongs to this open descriptor and lasts while the next run, a process of its own,
    // tries to write its settings.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    ProcessResult held = RunVelkaris("--headless 64x48 --ticks 20 --config-dir " + folder.string() + " /s");
    // Closing the descriptor gives the lock up; it has to happen before the last run, which is
    // expected to write.
    close(holder);
    EXPECT_EQ(held.exitCode, 0) << held.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "control.ini"));
    // The counter-check: with the lock free, the same folder gets its control.ini, so the lock was
    // what kept the file from appearing before.
    ProcessResult freed = RunVelkaris("--headless 64x48 --ticks 2 --config-dir " + folder.string() + " /s");
    EXPECT_EQ(freed.exitCode, 0) << freed.output;
    EXPECT_NE(testing_support::ReadFile(folder / "control.ini").find("introType=-1"), std::string::npos);
}

TEST(CommandLine, XscreensaverWindowChoosesHackModeUnlessAnotherHostIsAsked) {
    testing_support::TempDir dir;
    // Both runs inherit the variable from this process, and it is removed again before the checks
    // so that later tests do not see it. The value begins like a proper number, so reading only
    // its valid start, 0x12, would miss the mistake.
    setenv("XSCREENSAVER_WINDOW", "0x12zz", 1);
    ProcessResult bad = RunVelkaris("--root");
    // The value is still the bad one, but --headless has chosen the host, so the variable must not
    // matter.
    ProcessResult headless = RunVelkaris("--headless 64x48 --ticks 2 --config-dir " + dir.path().string() + " /s");
    unsetenv("XSCREENSAVER_WINDOW");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_EQ(bad.output, "velkaris: XSCREENSAVER_WINDOW: expected an X window id like 0x1a00007, got '0x12zz'\n");
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
}

TEST(CommandLine, ModuleInfo) {
    ProcessResult info = RunVelkaris("--module-info");
    EXPECT_EQ(info.exitCode, 0);
    // These are searched for as parts of the output, so further lines or another order would not
    // disturb the test.
    EXPECT_NE(info.output.find("VELKARIS-SCRNSAVE"), std::string::npos);
    EXPECT_NE(info.output.find("SCRNSAVE :Velkaris Varo 1 Facettra"), std::string::npos);
    EXPECT_NE(info.output.find("@3 ARROWCONTROLPROC"), std::string::npos);
    EXPECT_NE(info.output.find("@7 HELPMESSAGEFILTERHOOKFUNCTION"), std::string::npos);
}

// The help tells how to start the saver and the dialog, names the value of
// each option and the variables read, in 80 columns; -h is the same.
TEST(CommandLine, HelpTellsTheModesTheValuesAndTheEnvironment) {
    ProcessResult help = RunVelkaris("--help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    EXPECT_EQ(RunVelkaris("-h").output, help.output);
    // Asking for help wins over the host and the mode given around it: the output is the help text
    // and not the result of a dialog.
    EXPECT_EQ(RunVelkaris("--headless 64x48 -h /c").output, help.output);
    // Only the presence of each phrase is checked; order and surrounding wording are free to
    // change.
    for (const char* told : {"velkaris /s", "velkaris /c", "--windowed WxH", "--headless WxH", "--speed MS",
                             "--frame FILE", "--record FILE.webp", "--desktop IMAGE", "--config-dir DIR",
                             "--window-id XID", "--fill 0xRRGGBB", "--ticks N", "VELKARIS_SCALE", "--version"})
        EXPECT_NE(help.output.find(told), std::string::npos) << told;
    EXPECT_EQ(help.output.find("TEXT "), std::string::npos) << "a value without a name";
    EXPECT_EQ(help.output.find(":FILE"), std::string::npos);
    // size() counts bytes, so a character outside ASCII would use up more than one of the 80.
    for (const std::string& line : Lines(help.output)) EXPECT_LE(line.size(), 80u) << line;

    ProcessResult version = RunVelkaris("--version");
    EXPECT_EQ(version.exitCode, 0);
    // The macro is a string literal joined to its neighbours at compile time, so the expected text
    // follows the version the test was built with.
    EXPECT_EQ(version.output, "velkaris " VELKARIS_VERSION "\n");
}

// A mistyped option is named, with the one meant when one is near; the old
// desktop's preview form is told what stands for it here.
TEST(CommandLine, MistypedOptionsAndThePreviewFormGetOneLine) {
    // One text serves three spellings below: a slash with a separate number, a dash with a capital
    // and a colon, and the bare form after another option.
    const std::string preview =
        "velkaris: /p HWND is another desktop's preview; here a preview draws into an X "
        "window: --window-id XID (or --root)\n";
    // The first three are one slip away from a real option: a letter missing, two swapped, one too
    // many. --head is the beginning of --headless, while --bogus is near nothing and gets no
    // suggestion.
    const std::pair<const char*, std::string> cases[] = {
        {"--headles 64x48 /s", "velkaris: unknown option --headles (did you mean --headless?)\n"},
        {"--recrod run.webp /s", "velkaris: unknown option --recrod (did you mean --record?)\n"},
        {"--speeds=5 /s", "velkaris: unknown option --speeds (did you mean --speed?)\n"},
        {"--head 64x48 /s", "velkaris: unknown option --head (did you mean --headless?)\n"},
        {"--bogus /s", "velkaris: unknown option --bogus\n"},
        {"/p 1234", preview},
        {"-P:1234", preview},
        {"--headless 64x48 /p", preview},
    };
    for (const auto& [args, told] : cases) {
        ProcessResult r = RunVelkaris(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.output, told) << args;
    }
    // "/preview" is none of the old forms: the configuration dialog without owner.
    testing_support::TempDir dir;
    // Exit code 1 is how configuration mode ends; had the word been taken for the preview form,
    // the code would be 2.
    EXPECT_EQ(RunVelkaris("--headless 64x48 --config-dir " + dir.path().string() + " /preview").exitCode, 1);
}

TEST(CommandLine, AHeadlessConfigurationRunPlaysItsInputScript) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "input.txt";
    const auto frame = dir.path() / "dialog.png";
    // The interval field has the focus: 120, then 8 figures (stored as 8), OK.
    testing_support::WriteFile(script, "# the settings\n100 type 120\n+50 key Tab\n+50 type 8\n+50 key Return\n");
    // A time with a plus counts from the line before, so the script acts at 100, 150, 200 and 250
    // ms. Return at the end presses OK, which saves the fields.
    ProcessResult r = RunVelkaris("--headless 640x480 --config-dir " + dir.path().string() + " --input " +
                                  script.string() + " --frame " + frame.string() + " /c");
    EXPECT_EQ(r.exitCode, 1) << "configuration mode ends with 1";
    EXPECT_EQ(r.output, "");
    const std::string ini = testing_support::ReadFile(dir.path() / "control.ini");
    EXPECT_NE(ini.find("Speed=120"), std::string::npos) << ini;
    // 8 lies within 5 to 1000, so SaveConfiguration keeps it as typed; a 4 would have been stored
    // as 5.
    EXPECT_NE(ini.find("usedObjects=8"), std::string::npos) << ini;
    EXPECT_TRUE(std::filesystem::is_regular_file(frame));
}

TEST(InputScript, TimesAndEvents) {
    using Kind = platform::InputEvent::Kind;
    std::string error;
    // The text mixes an indented comment, a CRLF ending and an empty line with the events. Its
    // times come out as 200, 200 + 100 = 300, 300 again, 300 + 0, 305 and 310, so equal times are
    // allowed and each plus builds on the last event's time.
    auto script = ParseInputScript(
        "  # comment\r\n\n200 key shift+Tab\n+100 click 10 20 right\n300 move 5 6\n"
        "+0 type \xC3\xA4"
        "B\n+5 down 1 2 middle\n+5 up 1 2\n",
        "s", error);
    ASSERT_TRUE(script) << error;
    // One script line can give several events at the same time. A key or click becomes a down and
    // an up, and the character travels with the down only. The capital B is wrapped in a Shift
    // press and release, four events, and the a-umlaut arrives as its code page 1252 byte E4.
    // Buttons are 0 for left, 1 for right and 2 for middle; an up without a button counts as left.
    struct Expected {
        uint32_t at;
        Kind kind;
        uint16_t key;
        char character;
        int button;
    } expected[] = {
        {200, Kind::KeyDown, VK_TAB, '\t', 0}, {200, Kind::KeyUp, VK_TAB, 0, 0},
        {300, Kind::ButtonDown, 0, 0, 1},      {300, Kind::ButtonUp, 0, 0, 1},
        {300, Kind::MouseMove, 0, 0, 0},       {300, Kind::KeyDown, 0xBA, '\xE4', 0},
        {300, Kind::KeyUp, 0xBA, 0, 0},        {300, Kind::KeyDown, VK_SHIFT, 0, 0},
        {300, Kind::KeyDown, 'B', 'B', 0},     {300, Kind::KeyUp, 'B', 0, 0},
        {300, Kind::KeyUp, VK_SHIFT, 0, 0},    {305, Kind::ButtonDown, 0, 0, 2},
        {310, Kind::ButtonUp, 0, 0, 0},
    };
    // The loop indexes both lists with one counter, so their lengths must agree first: 13 events.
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
    // The table has no columns for modifiers and positions, so they are checked apart. For
    // shift+Tab the flag is set on the event itself and no separate Shift key events appear.
    EXPECT_TRUE((*script)[0].event.shift);
    EXPECT_EQ((*script)[2].event.x, 10);
    EXPECT_EQ((*script)[2].event.y, 20);
}

// A trailing comment after an event, a byte order mark, and '#' within a
// word, which is text.
TEST(InputScript, CommentsAfterEventsAndAByteOrderMark) {
    using Kind = platform::InputEvent::Kind;
    std::string error;
    // The comment after "type C#" follows a tab, so the typed text ends before it, while the #
    // directly after the C stays part of the text.
    auto script = ParseInputScript(
        "\xEF\xBB\xBF"
        "100 key Tab # to the count\n+5 type C#\t# a note\n"
        "+5 click 1 2 right # right\n",
        "s", error);
    ASSERT_TRUE(script) << error;
    // Two events for Tab, six for "C#" and two for the click. The C takes four, with Shift down
    // and up around it, and the # takes two, which puts the C's press at index 3 and the #'s press
    // at index 6.
    ASSERT_EQ(script->size(), 2u + 6u + 2u);
    EXPECT_EQ((*script)[0].event.virtualKey, VK_TAB);
    EXPECT_EQ((*script)[3].event.character, 'C');
    EXPECT_EQ((*script)[6].event.character, '#');
    EXPECT_EQ((*script)[7].event.kind, Kind::KeyUp);
    EXPECT_EQ((*script)[8].event.button, 1);
    // 100 + 5 + 5: lines with a trailing comment still move the time on.
    EXPECT_EQ((*script)[9].at, 110u);
    // "right#3" is not a button: a comment starts only after a blank.
    EXPECT_FALSE(ParseInputScript("0 click 1 2 right#3\n", "s", error));
}

// A script of a megabyte, one type of half a million characters after
// lines of keys, reaches the host whole and in its order.
TEST(InputScript, AScriptOfAMegabyteIsScheduledWholeInOrder) {
    std::string text;
    const int lines = 45000;
    for (int i = 0; i < lines; ++i) text += "+1 key Tab\n";
    const size_t typed = 500000;
    text += "+1 type " + std::string(typed, 'a') + "\n";
    // 45000 lines of 11 bytes are 495000, and the type line adds 500009: 995009 bytes, just below
    // the 1048576 of a megabyte.
    ASSERT_LT(text.size(), size_t{1} << 20);
    std::string error;
    auto script = ParseInputScript(text, "big", error);
    ASSERT_TRUE(script) << error;
    platform::HeadlessHost host(64, 48);
    // The letters all share the time of the one type line, so the host has to hold a million
    // events for a single millisecond, a press and a release for each.
    for (const ScriptedInput& input : *script) host.schedule(input.at, input.event);
    size_t tabs = 0, letters = 0;
    uint32_t last = 0;
    while (auto e = host.waitForInput(platform::Host::kNoDeadline)) {
        // A Quit ends the loop just as an empty result does. If it came too early, the counts
        // after the loop would fall short.
        if (e->kind == platform::InputEvent::Kind::Quit) break;
        ASSERT_GE(host.milliseconds(), last);
        last = host.milliseconds();
        // Releases take part in the check that time does not run backwards, but only presses are
        // counted.
        if (e->kind != platform::InputEvent::Kind::KeyDown) continue;
        if (e->virtualKey == VK_TAB) {
            ASSERT_EQ(letters, 0u) << "a letter before the last Tab";
            // Each line adds 1 ms, so the first Tab is due at 1 and the last at 45000; the
            // increment counts the Tab and gives its expected time in one step.
            ASSERT_EQ(host.milliseconds(), ++tabs);
        } else {
            // Any press other than Tab must be a letter, so a lower-case a may not bring Shift
            // events with it.
            ASSERT_EQ(e->character, 'a');
            ++letters;
        }
    }
    EXPECT_EQ(tabs, static_cast<size_t>(lines));
    EXPECT_EQ(letters, typed);
    // The type line comes 1 ms after the last Tab, so the final event is at 45001.
    EXPECT_EQ(last, static_cast<uint32_t>(lines + 1));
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
        // Times past 2^31 - 1 ms, written or summed, would wrap on the host's clock.
        {"2147483647 key Tab\n2147483648 key Tab\n",
         ":2: the time 2147483648 is past the latest a script can have, 2147483647 ms"},
        {"0 key alt+k\n+2147483647 key Tab\n+2147483647 key Return\n",
         ":3: the time +2147483647 after 2147483647 is past the latest a script can have, 2147483647 ms"},
        {"+99999999999999999999999 key Tab\n",
         ":1: the time +99999999999999999999999 after 0 is past the latest a script can have, 2147483647 ms"},
        {"0 move 10 -2147483648\n", ":1: move: X and Y are from -32768 to 32767"},
        {"0 click 32768 0\n", ":1: click: X and Y are from -32768 to 32767"},
        {"0 move 1 2 # at the corner\n+1 key Tab # and on\n+1 key \x1b[2J\n", ":3: unknown key \"\\x1B[2J\""},
        {"\xEF\xBB\xBF"
         "0 pr\x01"
         "ess\n",
         ":1: unknown event \"pr\\x01"
         "ess\""},
        {"0 key \xC2\x9B"
         "1m\n",
         ":1: unknown key \"\\u009B"
         "1m\""},
    };
    for (const auto& [text, expected] : cases) {
        testing_support::WriteFile(script, text);
        ProcessResult r =
            RunVelkaris("--headless 64x48 --config-dir " + dir.path().string() + " --input " + script.string() + " /c");
        EXPECT_EQ(r.exitCode, 2) << text;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        // The path stands directly before the colon and line number, so the message leads to the
        // place in the script.
        EXPECT_NE(r.output.find(script.string() + expected), std::string::npos) << r.output;
    }
    ProcessResult folder = RunVelkaris("--headless 64x48 --input " + dir.path().string() + " /c");
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.output.find("it is not a file"), std::string::npos) << folder.output;
    // The script still holds the last bad case, yet the message is about the missing --headless:
    // how the options fit together is told ahead of what the file contains.
    ProcessResult windowed = RunVelkaris("--input " + script.string() + " /c");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("--input goes with --headless"), std::string::npos) << windowed.output;
}

}  // namespace
