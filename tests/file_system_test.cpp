// The file layer as every system has it (these tests run on Linux and under
// Wine alike): whole files read as bytes or refused, a file replaced through
// a new one beside it and only once complete, the lock, folders, and what a
// killed writer left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/kernel/file_system.h"
#include "platform/kernel/output_file.h"
#include "platform/profile/profile_store.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::FileLock;
using platform::FileText;
using platform::OutputFile;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The names directly in the folder, hidden files and subfolders included. As a set they compare
// without regard to the order in which the system lists them.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Bytes that a text-mode file would change: line ends, the old end-of-file
// mark, a NUL.
const std::string kBinary = std::string("one\r\ntwo\nthree\x1A four\0five\r", 26);

TEST(FileSystem, ReadsRegularFilesWholeAsBytesAndRefusesTheRest) {
    TempDir dir;
    WriteFile(dir.path() / "bytes", kBinary);
    WriteFile(dir.path() / "empty", "");
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        size_t limit;
        FileText::Status status;
        std::string text;
        const char* why;
    };
    // kBinary is 26 bytes long: a limit of 26 still reads it, 25 refuses it. A file over the limit
    // gives no text at all rather than its beginning.
    const Case cases[] = {
        {"bytes", 1024, FileText::Status::Read, kBinary, ""},
        {"bytes", kBinary.size(), FileText::Status::Read, kBinary, ""},
        {"empty", 1024, FileText::Status::Read, "", ""},
        {"bytes", kBinary.size() - 1, FileText::Status::TooLarge, "", "is too large"},
        {"missing", 1024, FileText::Status::Missing, "", "does not exist"},
        {"folder", 1024, FileText::Status::NotAFile, "", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " up to " + std::to_string(c.limit));
        const FileText read = platform::ReadWholeFile(dir.path() / c.name, c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        const std::string why = platform::WhyNotRead(read, dir.path() / c.name);
        if (*c.why) EXPECT_NE(why.find(c.why), std::string::npos) << why;
        else EXPECT_EQ(why, "");
    }
}

// Three writers in turn: one that commits over an old file, one that goes without a commit, and
// one that commits where no file was.
TEST(FileSystem, AnOutputFileTakesItsTargetsPlaceOnlyWhenCommitted) {
    TempDir dir;
    const fs::path target = dir.path() / "out.bin";
    WriteFile(target, "old");
    // More than the file's buffer, in pieces of every size.
    std::string bytes;
    while (bytes.size() < 300 * 1024) bytes += kBinary + std::to_string(bytes.size());
    std::string error;
    {
        auto out = OutputFile::create(target, error);
        ASSERT_TRUE(out) << error;
        // Pieces of 1, 3, 9 bytes and so on, wrapped at 100003; as that is a prime, the size never
        // becomes 0, which would loop for ever. substr cuts the last piece at the end.
        for (size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 % 100003)
            out->write(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(ReadFile(target), "old") << "the target is as it was while the new file is written";
        const auto names = Names(dir.path());
        ASSERT_EQ(names.size(), 2u);
        // The new file is first in the set, since its name starts with a dot and that sorts before
        // the o of out.bin.
        EXPECT_TRUE(platform::IsTemporaryNameOf(*names.begin(), "out.bin")) << *names.begin();
        // The loop checks none of its writes, so their failure is asked for here, before the
        // commit.
        EXPECT_EQ(out->writeError(), "");
        ASSERT_TRUE(out->commit(error)) << error;
    }
    EXPECT_EQ(ReadFile(target), bytes);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.bin"});

    {
        // There is no commit before the end of the scope, so the destructor has to remove the new
        // file.
        auto dropped = OutputFile::create(target, error);
        ASSERT_TRUE(dropped) << error;
        dropped->write("new");
    }
    EXPECT_EQ(ReadFile(target), bytes) << "a file never committed changes nothing";
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.bin"}) << "and leaves nothing";

    // This writer is still alive when its file is read, so commit itself, and not the destructor,
    // must have written out the last bytes.
    auto fresh = OutputFile::create(dir.path() / "new.txt", error);
    ASSERT_TRUE(fresh) << error;
    fresh->write(kBinary);
    ASSERT_TRUE(fresh->commit(error)) << error;
    EXPECT_EQ(ReadFile(dir.path() / "new.txt"), kBinary);
}

// The check and create must agree: the same words for the refusal, and nothing new in the folder
// after either.
TEST(FileSystem, TargetsThatCannotBeWrittenAreRefusedBeforeAnythingIsMade) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    struct Case {
        fs::path target;
        const char* why;
    };
    const Case cases[] = {
        {dir.path() / "folder", "is not a regular file"},
        {dir.path() / "missing" / "out.png", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const std::string why = platform::CheckOutputTarget(c.target);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        std::string error;
        EXPECT_FALSE(OutputFile::create(c.target, error));
        EXPECT_EQ(error, why);
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"folder"});
    }
    EXPECT_EQ(platform::CheckOutputTarget(dir.path() / "new.png"), "");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"folder"}) << "the check itself leaves nothing";
}

// The target was free when the writer was made and is a folder at the commit, so commit has to
// look again. The writer is still in scope at the end, so it is the failed commit that removes the
// new file.
TEST(FileSystem, ATargetThatBecameAFolderMeanwhileKeepsNothingOfTheWrite) {
    TempDir dir;
    const fs::path target = dir.path() / "trace.txt";
    std::string error;
    auto out = OutputFile::create(target, error);
    ASSERT_TRUE(out) << error;
    out->write("lines");
    fs::create_directory(target);
    EXPECT_FALSE(out->commit(error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"trace.txt"});
}

TEST(FileSystem, ALockKeepsOutEveryOtherUntilItIsLetGo) {
    TempDir dir;
    const fs::path file = dir.path() / ".control.ini.lock";
    auto first = FileLock::acquire(file, 0ms);
    ASSERT_TRUE(first);
    FileLock::Failure why{};
    // A lock that belongs to the process, such as a POSIX record lock, would not by itself refuse
    // this second try.
    EXPECT_FALSE(FileLock::acquire(file, 30ms, &why)) << "a second lock, of this process too";
    EXPECT_EQ(why, FileLock::Failure::Busy);
    FileLock moved = std::move(*first);
    // Destroys the lock that was moved from; this must not let the file go, which moved now holds.
    first.reset();
    EXPECT_FALSE(FileLock::acquire(file, 0ms)) << "a moved lock is still held";
    { FileLock gone = std::move(moved); }
    EXPECT_TRUE(FileLock::acquire(file, 0ms)) << "a lock let go can be had again";
    EXPECT_FALSE(FileLock::acquire(dir.path() / "missing" / "x.lock", 0ms, &why));
    EXPECT_EQ(why, FileLock::Failure::NoFile);
}

// MakeFolder answers whether the folder is there afterwards, not whether it made one; a file of
// that name, or on the way, is a failure.
TEST(FileSystem, FoldersAreMadeWithTheirParentsAndAFileInTheWayFails) {
    TempDir dir;
    const fs::path deep = dir.path() / "a" / "b" / "c";
    EXPECT_TRUE(platform::MakeFolder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(platform::MakeFolder(deep)) << "a folder that is there is made";
    WriteFile(dir.path() / "file", "x");
    EXPECT_FALSE(platform::MakeFolder(dir.path() / "file"));
    EXPECT_FALSE(platform::MakeFolder(dir.path() / "file" / "below"));
}

// Of these names just .control.ini.ab12CD goes: a dot, the file's name, a dot and six characters.
// The endings lock and ab12C are too short, one name belongs to other.ini and one has no leading
// dot.
TEST(FileSystem, OnlyTheNewFilesOfAKilledWriterAreCleared) {
    TempDir dir;
    for (const char* name : {"control.ini", ".control.ini.ab12CD", ".control.ini.lock", ".control.ini.ab12C",
                             ".other.ini.ab12CD", "control.ini.ab12CD"})
        WriteFile(dir.path() / name, "x");
    // Fits the pattern but is a folder, so it stays.
    fs::create_directory(dir.path() / ".control.ini.zz99ZZ");
    platform::RemoveLeftovers(dir.path() / "control.ini");
    EXPECT_EQ(Names(dir.path()),
              (std::set<std::string>{"control.ini", ".control.ini.lock", ".control.ini.ab12C", ".other.ini.ab12CD",
                                     "control.ini.ab12CD", ".control.ini.zz99ZZ"}));
}

TEST(FileSystem, TheSettingsStoreMakesItsFolderAndKeepsItsLock) {
    TempDir dir;
    platform::ProfileStore store;
    store.setFolder(dir.path() / "Velkaris" / "settings");
    // Neither folder is there yet; the write makes both, and its lock file stays beside the
    // settings.
    ASSERT_TRUE(store.write("Screen Saver.Velkaris Varo1 Fac", "Speed", "120", "control.ini"));
    // 50 is the fallback, so 120 can only come from what was written.
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris Varo1 Fac", "Speed", 50, "control.ini"), 120);
    const fs::path folder = store.folder();
    EXPECT_EQ(Names(folder), (std::set<std::string>{"control.ini", ".control.ini.lock"}));
    const std::string before = ReadFile(folder / "control.ini");
    {
        // Another writer holds the file: this one gives up after its wait.
        auto other = FileLock::acquire(folder / ".control.ini.lock", 0ms);
        // While other is held the write returns false and leaves the file alone; once its scope
        // ends the same write succeeds.
        ASSERT_TRUE(other);
        EXPECT_FALSE(store.write("Screen Saver.Velkaris Varo1 Fac", "Speed", "7", "control.ini"));
    }
    EXPECT_EQ(ReadFile(folder / "control.ini"), before);
    EXPECT_TRUE(store.write("Screen Saver.Velkaris Varo1 Fac", "Speed", "7", "control.ini"));
    EXPECT_EQ(store.getInt("Screen Saver.Velkaris Varo1 Fac", "Speed", 50, "control.ini"), 7);
}

// The test's own program serves as the mark of the program folder, so renaming it breaks this
// check.
TEST(FileSystem, TheProgramsAndTheSettingsFolders) {
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(platform::ProgramFolder() / "file_system_test.exe")) << platform::ProgramFolder();
    EXPECT_EQ(platform::SettingsFolder().filename(), "Velkaris");
    EXPECT_EQ(platform::SettingsFolder().parent_path().filename(), "Roaming") << "the user's roaming application data";
#else
    EXPECT_TRUE(fs::exists(platform::ProgramFolder() / "file_system_test")) << platform::ProgramFolder();
    EXPECT_EQ(platform::SettingsFolder().filename(), "velkaris");
#endif
}

}  // namespace
