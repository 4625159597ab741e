// The private-profile store: reading values, changing one value while every
// other byte of a shared file stays, damaged files, failed writes and two
// processes writing at once.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/api/desktop.h"
#include "platform/kernel/faults.h"
#include "platform/profile.h"
#include "platform/profile/profile_store.h"
#include "tests/support/test_support.h"

namespace {

// "k7": the key of a numbered case.
std::string KeyName(size_t number) {
    std::string key = "k";
    return key += std::to_string(number);
}

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kIni = "control.ini";
const std::string kMark = "\xEF\xBB\xBF";  // a UTF-8 byte order mark
constexpr const char* kSaver = "Screen Saver.Velkaris Varo1 Fac";

// A shared file as other programs leave it: CRLF lines, comments, blank
// lines between sections and sections the saver knows nothing of.
const std::string kShared =
    "; desktop settings\r\n"
    "[desktop]\r\n"
    "Beep=yes\r\n"
    "\r\n"
    "[Screen Saver.Velkaris Varo1 Fac]\r\n"
    "Speed = 50\r\n"
    "usedObjects=1000\r\n"
    "; kept for the old version\r\n"
    "\r\n"
    "[Other Program]\r\n"
    "Colour=\"red\"\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs the function in a child process; its result becomes the exit code.
int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::set<std::string> FolderListing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() { store.setFolder(folder); }

    fs::path file() const { return folder / kIni; }
    void Put(const std::string& text) {
        fs::create_directories(folder);
        WriteFile(file(), text);
    }
    std::string Get(const char* section, const char* key, const char* fallback = "<none>") {
        char buffer[256];
        SHORT n = store.getString(section, key, fallback, buffer, sizeof buffer, kIni);
        EXPECT_EQ(n, static_cast<SHORT>(strlen(buffer)));
        return buffer;
    }
    bool Write(const char* section, const char* key, const char* value) {
        return store.write(section, key, value, kIni);
    }

    TempDir temp;
    fs::path folder = temp.path() / "config" / "velkaris";
    platform::ProfileStore store;
};

TEST_F(ProfileTest, AbsentFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 50);
    EXPECT_EQ(Get(kSaver, "Password", ""), "");
    char buffer[4];
    EXPECT_EQ(store.getString("ScreenSaver", "Password", "default", buffer, 4, kIni), 3);
    EXPECT_STREQ(buffer, "def");
    EXPECT_FALSE(fs::exists(temp.path() / "config")) << "reading creates nothing";

    Put(kMark + "[Screen Saver.Velkaris Varo1 Fac]\r\nPWProtected=1\r\n");
    EXPECT_EQ(store.getInt(kSaver, "PWProtected", 0, kIni), 1) << "a byte order mark is no part of the name";
    char names[64];
    SHORT length = store.getString(nullptr, nullptr, "", names, sizeof names, kIni);
    EXPECT_EQ(std::string(names, static_cast<size_t>(length)), std::string(kSaver) + '\0');

    Put(kShared);
    EXPECT_EQ(store.getInt("No Such Section", "Speed", 50, kIni), 50);
    EXPECT_EQ(store.getInt(kSaver, "PWProtected", 0, kIni), 0);
    EXPECT_EQ(store.getInt(kSaver, "Speed", 7, kIni), 50);
    EXPECT_EQ(Get("Other Program", "Colour"), "red");
}

struct EditCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;    // null: remove the section
    const char* value;  // null: remove the key
    std::string after;
};

TEST_F(ProfileTest, WriteChangesOnlyWhatItNames) {
    const EditCase cases[] = {
        {"replace keeps spelling and blanks of the key", kShared, kSaver, "speed", "75",
         Replace(kShared, "Speed = 50\r\n", "Speed = 75\r\n")},
        {"new key after the section's last key", kShared, kSaver, "PWProtected", "1",
         Replace(kShared, "usedObjects=1000\r\n", "usedObjects=1000\r\nPWProtected=1\r\n")},
        {"new section at the end", kShared, "Screen Saver.Velkaris", "introType", "-1",
         kShared + "\r\n[Screen Saver.Velkaris]\r\nintroType=-1\r\n"},
        {"same value", kShared, kSaver, "usedObjects", "1000", kShared},
        {"remove key", kShared, kSaver, "usedObjects", nullptr, Replace(kShared, "usedObjects=1000\r\n", "")},
        {"remove section", kShared, kSaver, nullptr, nullptr,
         Replace(kShared,
                 "[Screen Saver.Velkaris Varo1 Fac]\r\nSpeed = 50\r\nusedObjects=1000\r\n"
                 "; kept for the old version\r\n\r\n",
                 "")},
        {"remove what is absent", kShared, "Nowhere", "x", nullptr, kShared},
        {"LF file without last newline, new key", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        {"LF file without last newline, new section", "[a]\nx=1", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        {"section of a header alone", "[a]\r\n[b]\r\n", "a", "k", "v", "[a]\r\nk=v\r\n[b]\r\n"},
        {"empty file", "", "s", "k", "v", "[s]\nk=v\n"},
        {"value that reading would trim is quoted", "[s]\n", "s", "k", " padded ", "[s]\nk=\" padded \"\n"},
        {"byte order mark before the first section", kMark + "[s]\r\nk=1\r\n", "s", "k", "2", kMark + "[s]\r\nk=2\r\n"},
        {"byte order mark kept when the first section goes", kMark + "[s]\nk=1\n[t]\n", "s", nullptr, nullptr,
         kMark + "[t]\n"},
        {"byte order mark alone", kMark, "s", "k", "v", kMark + "[s]\nk=v\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.before);
        EXPECT_TRUE(Write(c.section, c.key, c.value));
        EXPECT_EQ(ReadFile(file()), c.after);
    }
}

TEST_F(ProfileTest, OverridesStandForTheirKeyAndWritesOfThemReachNoFile) {
    Put(kShared);
    store.setOverride(kIni, "screen saver.velkaris varo1 fac", "SPEED", "200");
    store.setOverride(kIni, "Screen Saver.Velkaris", "introType", "-3");
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 200);
    EXPECT_EQ(Get(kSaver, "speed"), "200");
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris", "introType", -1, kIni), -3);
    EXPECT_EQ(store.getInt(kSaver, "usedObjects", 5, kIni), 1000) << "other keys come from the file";
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, "other.ini"), 50) << "an override is for its own file";

    // A write of an overridden key changes the held value only.
    EXPECT_TRUE(Write("Screen Saver.Velkaris", "introType", "-1"));
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris", "introType", 0, kIni), -1);
    EXPECT_TRUE(Write(kSaver, "Speed", nullptr));
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 50) << "a removed override reads as absent";
    EXPECT_FALSE(Write(kSaver, "Speed", "1\n2"));
    EXPECT_EQ(ReadFile(file()), kShared);

    EXPECT_TRUE(Write(kSaver, "usedObjects", "7"));
    EXPECT_EQ(ReadFile(file()), Replace(kShared, "usedObjects=1000", "usedObjects=7"));
}

TEST_F(ProfileTest, NamesIgnoreCaseAndTheFirstOfTwinsCounts) {
    const std::string text =
        "[Screen Saver.Velkaris]\n"
        "INTROTYPE=3\n"
        "introtype=4\n"
        "[GR\xC4"
        "FIN]\n"         // Ä
        "St\xE4rke=1\n"  // ä
        "[screen saver.velkaris]\n"
        "introType=5\n"
        "extra=6\n";
    Put(text);
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris", "introType", -1, kIni), 3);
    EXPECT_EQ(store.getInt("  SCREEN SAVER.VELKARIS ", " introType", -1, kIni), 3);
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris", "extra", -1, kIni), -1);
    EXPECT_EQ(store.getInt("gr\xE4"
                           "fin",
                           "ST\xC4RKE", 0, kIni),
              1);

    EXPECT_TRUE(Write("screen saver.VELKARIS", "IntroType", "7"));
    EXPECT_EQ(ReadFile(file()), Replace(text, "INTROTYPE=3", "INTROTYPE=7"));
    EXPECT_TRUE(Write("Screen Saver.Velkaris", "introType", nullptr));
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris", "introType", -1, kIni), -1)
        << "removing a key removes its twins too";
}

TEST_F(ProfileTest, IntegersAreReadAsSixteenBits) {
    const struct {
        const char* text;
        SHORT expected;
    } cases[] = {
        {"65535", -1},     {" -12abc", -12}, {"abc", 0},    {"+7", 7},  {"-32768", -32768},
        {"40000", -25536}, {"32767", 32767}, {"131073", 1}, {"007", 7}, {"-", 0},
        {"\"  42\"", 42},  {"12 34", 12},    {"0x10", 0},   {"-0", 0},
    };
    std::string text = "[n]\n";
    for (size_t i = 0; i < std::size(cases); ++i) text += KeyName(i) + "=" + cases[i].text + "\n";
    text += "empty=\n";
    Put(text);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store.getInt("n", KeyName(i).c_str(), 99, kIni), cases[i].expected) << '"' << cases[i].text << '"';
    EXPECT_EQ(store.getInt("n", "empty", 99, kIni), 99);
    EXPECT_EQ(store.getInt("n", "absent", -5, kIni), -5);
}

TEST_F(ProfileTest, StringsAreTruncatedTrimmedAndReadBackAsWritten) {
    Put("[s]\n"
        "word=Hello\n"
        "spaced =   red  \n"
        "quoted=\" keep \"\n"
        "single='x'\n"
        "half=\"abc\n"
        "[t]\n"
        "a=1\n"
        "A=2\n"
        "b=3\n");
    char buffer[8];
    const struct {
        SHORT size;
        const char* expected;
    } sizes[] = {{1, ""}, {3, "He"}, {5, "Hell"}, {6, "Hello"}, {8, "Hello"}};
    for (const auto& s : sizes) {
        EXPECT_EQ(store.getString("s", "word", "", buffer, s.size, kIni), static_cast<SHORT>(strlen(s.expected)));
        EXPECT_STREQ(buffer, s.expected);
    }
    EXPECT_EQ(store.getString("s", "word", "", buffer, 0, kIni), 0);
    EXPECT_EQ(store.getString("s", "absent", "fallback", buffer, 5, kIni), 4);
    EXPECT_STREQ(buffer, "fall");
    EXPECT_EQ(Get("s", "spaced"), "red");
    EXPECT_EQ(Get("s", "quoted"), " keep ");
    EXPECT_EQ(Get("s", "single"), "x");
    EXPECT_EQ(Get("s", "half"), "\"abc");

    // Key and section lists, NUL-separated and closed by a second NUL.
    char list[16];
    EXPECT_EQ(store.getString("t", nullptr, "", list, sizeof list, kIni), 4);
    EXPECT_EQ(std::string(list, 5), std::string("a\0b\0\0", 5));
    EXPECT_EQ(store.getString(nullptr, nullptr, "", list, sizeof list, kIni), 4);
    EXPECT_EQ(std::string(list, 5), std::string("s\0t\0\0", 5));
    EXPECT_EQ(store.getString(nullptr, nullptr, "", list, 3, kIni), 1);
    EXPECT_EQ(std::string(list, 3), std::string("s\0\0", 3));

    // The stored password may begin and end with a quote; no byte above
    // the space may be lost, 0xA0 included.
    for (const char* value :
         {"\"quoted\"", "'", "\"\"", " lead", "trail ", "", "a=b;c", "[x]", "\xA0nbsp\xA0", "\x91\xFF!"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(Write("ScreenSaver", "Password", value));
        EXPECT_EQ(Get("ScreenSaver", "Password"), value);
    }
}

// A file marked as UTF-8 stays UTF-8: the code page's texts go in as UTF-8
// and come back as the same bytes, so an editor taking the file as UTF-8
// has nothing to repair. A file without the mark keeps the code page's
// bytes as the desktop wrote them.
TEST_F(ProfileTest, AFileMarkedAsUtf8KeepsItsTextsInUtf8) {
    const std::string value = "\xC4\xD6\xDC\xDF\x80\x91";  // ÄÖÜß€‘ as the stored password may hold them
    const std::string utf8 = "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xE2\x82\xAC\xE2\x80\x98";
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {kMark + "[ScreenSaver]\r\nPassword=alt\r\n", kMark + "[ScreenSaver]\r\nPassword=" + utf8 + "\r\n"},
        {kMark, kMark + "[ScreenSaver]\nPassword=" + utf8 + "\n"},
        {"[ScreenSaver]\r\nPassword=alt\r\n", "[ScreenSaver]\r\nPassword=" + value + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Put(c.before);
        ASSERT_TRUE(Write("ScreenSaver", "Password", value.c_str()));
        EXPECT_EQ(ReadFile(file()), c.after);
        EXPECT_EQ(Get("ScreenSaver", "Password"), value);
    }
    // Names too, in both directions; a value typed into such a file in the
    // code page (not UTF-8) reads as it stands.
    Put(kMark +
        "[Gr\xC3\xB6\xC3\x9F"
        "e]\nH\xC3\xB6he=1\nraw=\xE4\n");
    EXPECT_EQ(Get("Gr\xF6\xDF"
                  "e",
                  "H\xF6he"),
              "1");
    EXPECT_EQ(store.getInt("gr\xF6\xDF"
                           "e",
                           "H\xF6he", 0, kIni),
              1);
    EXPECT_EQ(Get("Gr\xF6\xDF"
                  "e",
                  "raw"),
              "\xE4");
    char list[32];
    EXPECT_EQ(store.getString(nullptr, nullptr, "", list, sizeof list, kIni), 6);
    EXPECT_EQ(std::string(list, 7), std::string("Gr\xF6\xDF"
                                                "e\0\0",
                                                7));
    EXPECT_EQ(store.getString("Gr\xF6\xDF"
                              "e",
                              nullptr, "", list, sizeof list, kIni),
              9);
    EXPECT_EQ(std::string(list, 10), std::string("H\xF6he\0raw\0\0", 10));
    ASSERT_TRUE(
        Write("Gr\xF6\xDF"
              "e",
              "H\xF6he", "\xFC"));
    EXPECT_EQ(ReadFile(file()), kMark +
                                    "[Gr\xC3\xB6\xC3\x9F"
                                    "e]\nH\xC3\xB6he=\xC3\xBC\nraw=\xE4\n");
}

TEST_F(ProfileTest, DamagedFilesAreReadSafelyAndKeptByWrites) {
    const std::string huge(4 << 20, 'x');
    static const char kHead[] =
        "[saver]\n"
        "Speed=7\0junk\n"
        "\x01\x02\xFF\0binary\n"
        "no equals sign here\n"
        "[broken\n"
        "usedObjects=99\n"
        "[big]\n"
        "huge=";
    const std::string text = std::string(kHead, sizeof kHead - 1) + huge + "\n[ok]\nk=1";
    Put(text);
    EXPECT_EQ(store.getInt("saver", "Speed", 50, kIni), 7);
    EXPECT_EQ(Get("saver", "Speed"), "7");
    EXPECT_EQ(store.getInt("saver", "usedObjects", 1000, kIni), 1000)
        << "keys under a header without ']' belong to no section";
    EXPECT_EQ(Get("big", "huge"), huge.substr(0, 255));
    EXPECT_EQ(store.getInt("ok", "k", 0, kIni), 1);

    EXPECT_TRUE(Write("saver", "usedObjects", "5"));
    EXPECT_TRUE(Write("ok", "k", "2"));
    EXPECT_EQ(ReadFile(file()), Replace(Replace(text, "junk\n", "junk\nusedObjects=5\n"), "[ok]\nk=1", "[ok]\nk=2"));

    // Pure noise: nothing is found, and a write appends after it.
    std::string noise;
    for (unsigned i = 0, state = 1; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    Put(noise);
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 50);
    EXPECT_TRUE(Write(kSaver, "Speed", "60"));
    EXPECT_EQ(ReadFile(file()).substr(0, noise.size()), noise);
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 60);
}

TEST_F(ProfileTest, SomethingOtherThanAFileIsNeitherReadNorReplaced) {
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 50) << "a FIFO must not block";
    EXPECT_FALSE(Write(kSaver, "Speed", "60"));
    EXPECT_TRUE(fs::is_fifo(file()));
    fs::remove(file());

    fs::create_directory(file());
    EXPECT_EQ(store.getInt(kSaver, "Speed", 50, kIni), 50);
    EXPECT_FALSE(Write(kSaver, "Speed", "60"));
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(ProfileTest, OnlyPlainFileNamesInTheFolderAreUsed) {
    WriteFile(temp.path() / "control.ini", "[s]\nk=1\n");
    for (const char* name : {"../control.ini", "../../control.ini", "sub/control.ini", "/tmp/x.ini", "",
                             ".control.ini.lock", "a\\b.ini", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store.getInt("s", "k", 5, name), 5);
        EXPECT_FALSE(store.write("s", "k", "2", name));
    }
    EXPECT_EQ(store.getInt("s", "k", 5, nullptr), 5);
    EXPECT_FALSE(store.write("s", "k", "2", nullptr));
    EXPECT_EQ(ReadFile(temp.path() / "control.ini"), "[s]\nk=1\n");
    EXPECT_FALSE(fs::exists(folder));

    EXPECT_TRUE(Write("s", "k", "3"));
    EXPECT_EQ(ReadFile(file()), "[s]\nk=3\n");
}

TEST_F(ProfileTest, NamesAndValuesThatCannotBeStoredAreRefused) {
    Put(kShared);
    EXPECT_FALSE(Write(kSaver, "a=b", "1"));
    EXPECT_FALSE(Write(kSaver, "Speed", "1\r\n[Injected]"));
    EXPECT_FALSE(Write(kSaver, "Speed\n", "1"));
    EXPECT_FALSE(Write("a]b", "k", "1"));
    EXPECT_FALSE(Write("", "k", "1"));
    EXPECT_FALSE(Write(kSaver, " ", "1"));
    EXPECT_FALSE(Write(kSaver, ";k", "1"));
    EXPECT_FALSE(Write(nullptr, "k", "1"));
    EXPECT_EQ(ReadFile(file()), kShared);
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(ProfileTest, NewFolderAndFileAreTheOwnersAlone) {
    mode_t old = umask(0);
    bool written = Write(kSaver, "Speed", "50");
    umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(file()), 0600u);
    EXPECT_EQ(FolderListing(folder), (std::set<std::string>{"control.ini", ".control.ini.lock"}));

    chmod(file().c_str(), 0640);
    EXPECT_TRUE(Write(kSaver, "Speed", "51"));
    EXPECT_EQ(ModeOf(file()), 0640u) << "an existing file keeps its mode";
}

TEST_F(ProfileTest, FailedWritesLeaveTheOldFileAndNoTemporaryFile) {
    Put(kShared + std::string(4000, ';') + "\r\n");
    const std::string before = ReadFile(file());
    WriteFile(folder / ".control.ini.lock", "");
    chmod((folder / ".control.ini.lock").c_str(), 0666);
    chmod(file().c_str(), 0644);
    const auto listing = FolderListing(folder);

    // A folder the writer may not write to.
    chmod(folder.c_str(), 0555);
    EXPECT_EQ(InChild([&] {
                  if (geteuid() == 0 && setuid(65534) != 0) return 2;
                  return Write(kSaver, "Speed", "60") ? 1 : 0;
              }),
              0);
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(ReadFile(file()), before);
    EXPECT_EQ(FolderListing(folder), listing);

    // A disk that fills up while the new file is written.
    EXPECT_EQ(InChild([&] {
                  signal(SIGXFSZ, SIG_IGN);
                  rlimit limit{1024, 1024};
                  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
                  return Write(kSaver, "Speed", "60") ? 1 : 0;
              }),
              0);
    EXPECT_EQ(ReadFile(file()), before);
    EXPECT_EQ(FolderListing(folder), listing);

    // Another writer that keeps the lock.
    int holder = open((folder / ".control.ini.lock").c_str(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    store.setLockTimeout(std::chrono::milliseconds(50));
    EXPECT_FALSE(Write(kSaver, "Speed", "60"));
    EXPECT_EQ(ReadFile(file()), before);
    close(holder);
    EXPECT_TRUE(Write(kSaver, "Speed", "60"));
    EXPECT_EQ(ReadFile(file()), Replace(before, "Speed = 50", "Speed = 60"));
}

// As root the checks are made by a writer of another user, as a user meets
// them; without root only what the user's own files allow is tried.
constexpr uid_t kOtherUser = 65534;
bool Root() { return geteuid() == 0; }

TEST_F(ProfileTest, AFileTheUserMayNotWriteIsLeftAsItIs) {
    Put(kShared);
    chmod(folder.c_str(), 0777);  // the folder allows the rename: the file alone must refuse
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool needsRoot;
    } cases[] = {
        {"read-only", Root() ? kOtherUser : geteuid(), 0444, false},
        {"another user's", 0, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !Root()) continue;
        Put(kShared);
        if (Root()) {
            ASSERT_EQ(chown(file().c_str(), c.owner, c.owner), 0);
        }
        chmod(file().c_str(), c.mode);
        EXPECT_EQ(InChild([&] {
                      if (Root() && setuid(kOtherUser) != 0) return 2;
                      return Write(kSaver, "Speed", "60") ? 1 : 0;
                  }),
                  0);
        struct stat st {};
        ASSERT_EQ(stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, Root() ? c.owner : geteuid());
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadFile(file()), kShared);
    }

    // A file the writer may write keeps its owner and mode when replaced.
    if (Root()) {
        Put(kShared);
        ASSERT_EQ(chown(file().c_str(), kOtherUser, kOtherUser), 0);
        chmod(file().c_str(), 0640);
        EXPECT_TRUE(Write(kSaver, "Speed", "60"));
        struct stat st {};
        ASSERT_EQ(stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(st.st_gid, kOtherUser);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST_F(ProfileTest, AWriteClearsWhatKilledWritersLeft) {
    Put(kShared);
    const std::set<std::string> ours = {".control.ini.a1B2c3", ".control.ini.XXXXXX"};
    const std::set<std::string> others = {".control.ini.toolong7", ".other.ini.a1B2c3", "control.ini.a1B2c3",
                                          ".control.ini.a-B2c3"};
    for (const auto& name : ours) WriteFile(folder / name, kShared + "[ScreenSaver]\nPassword=X\n");
    for (const auto& name : others) WriteFile(folder / name, "someone else's");
    fs::create_directory(folder / ".control.ini.dir123");
    EXPECT_EQ(store.getInt(kSaver, "Speed", 0, kIni), 50);
    EXPECT_EQ(FolderListing(folder).size(), 1 + ours.size() + others.size() + 1) << "reading removes nothing";

    EXPECT_TRUE(Write(kSaver, "Speed", "60"));
    std::set<std::string> expected = others;
    expected.insert({"control.ini", ".control.ini.lock", ".control.ini.dir123"});
    EXPECT_EQ(FolderListing(folder), expected);
}

// Writers killed at random points: every kill leaves the old file or the new
// one, whole, and the next write clears their temporary files.
TEST_F(ProfileTest, WritersKilledHalfwayLoseNothingAndLeaveNothing) {
    // A large file, so that most kills land in the middle of a write.
    Put(kShared + std::string(1 << 20, ';') + "\r\n");
    store.setLockTimeout(std::chrono::seconds(10));
    constexpr int kKills = 40;
    int leftBehind = 0;  // kills after which a temporary file was there
    // The kills are spread over about two writes, however long one takes here.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(Write("Killed", "timing", "1"));
    const auto oneWrite = std::min<std::chrono::microseconds>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0),
        std::chrono::milliseconds(25));
    for (int k = 0; k < kKills; ++k) {
        // The writer tells when its writes are under way; the kill comes at
        // some point of the writes after that.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t writer = fork();
        if (writer == 0) {
            const std::string key = KeyName(k);
            Write("Killed", key.c_str(), "0");
            if (::write(ready[1], "x", 1) != 1) _exit(1);
            for (int i = 1;; ++i) Write("Killed", key.c_str(), std::to_string(i).c_str());
        }
        char started;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        close(ready[1]);
        usleep(static_cast<useconds_t>(oneWrite.count() * ((k * 7919) % 200) / 100));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        const std::string now = ReadFile(file());
        ASSERT_EQ(now.substr(0, kShared.size()), kShared) << "after kill " << k;
        ASSERT_EQ(now.back(), '\n') << "after kill " << k;
        leftBehind += FolderListing(folder).size() > 2;
    }
    EXPECT_GT(leftBehind, 0) << "no kill came in the middle of a write";
    EXPECT_TRUE(Write(kSaver, "Speed", "60"));
    EXPECT_EQ(FolderListing(folder), (std::set<std::string>{"control.ini", ".control.ini.lock"}));
    EXPECT_EQ(store.getInt(kSaver, "Speed", 0, kIni), 60);
}

TEST_F(ProfileTest, ManyProcessesWritingAtOnceLoseNothing) {
    constexpr int kWriters = 8;
    constexpr int kWrites = 150;
    Put(kShared);
    // The writers queue for the lock far longer than the saver would wait:
    // what is tested here is that no change is lost.
    store.setLockTimeout(std::chrono::seconds(30));
    auto writer = [&](char name) {
        for (int i = 0; i < kWrites; ++i) {
            std::string key = name + std::to_string(i);
            if (!Write("Race", key.c_str(), std::to_string(i * 3).c_str())) return 1;
        }
        return 0;
    };
    // Each writer in its own process; this process reads meanwhile and must
    // only ever see whole files.
    pid_t writers[kWriters];
    int statuses[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        statuses[w] = -1;
        writers[w] = fork();
        if (writers[w] == 0) _exit(writer(static_cast<char>('A' + w)));
    }
    int reads = 0;
    int torn = 0;
    for (int running = kWriters; running > 0;) {
        std::string seen = ReadFile(file());
        if (seen.substr(0, kShared.size()) != kShared || seen.back() != '\n') ++torn;
        ++reads;
        for (int w = 0; w < kWriters; ++w)
            if (statuses[w] == -1 && waitpid(writers[w], &statuses[w], WNOHANG) != 0) --running;
    }
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";

    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kWrites; ++i) {
            std::string key = static_cast<char>('A' + w) + std::to_string(i);
            ASSERT_EQ(store.getInt("Race", key.c_str(), -1, kIni), i * 3) << key;
        }
    EXPECT_EQ(FolderListing(folder), (std::set<std::string>{"control.ini", ".control.ini.lock"}));
}

TEST(ProfileFunctions, ReachTheDesktopStore) {
    TempDir temp;
    platform::ProfileStore& store = platform::TheDesktop().profiles();
    const fs::path saved = store.folder();
    store.setFolder(temp.path());

    EXPECT_EQ(GetPrivateProfileInt(kSaver, "Speed", 50, kIni), 50);
    EXPECT_EQ(WritePrivateProfileString(kSaver, "Speed", "65535", kIni), TRUE);
    EXPECT_EQ(GetPrivateProfileInt(kSaver, "Speed", 50, kIni), -1);
    char buffer[21];
    EXPECT_EQ(GetPrivateProfileString(kSaver, "Speed", "", buffer, sizeof buffer, kIni), 5);
    EXPECT_STREQ(buffer, "65535");

    platform::TheDesktop().faults().arm(platform::Fault::WritePrivateProfileString, 1);
    EXPECT_EQ(WritePrivateProfileString(kSaver, "Speed", "10", kIni), FALSE);
    EXPECT_EQ(GetPrivateProfileInt(kSaver, "Speed", 50, kIni), -1);
    EXPECT_EQ(WritePrivateProfileString(kSaver, "Speed", "10", kIni), TRUE);
    EXPECT_EQ(GetPrivateProfileInt(kSaver, "Speed", 50, kIni), 10);

    store.setFolder(saved);
}

}  // namespace
