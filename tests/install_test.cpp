// Installing: the files an installation and the Debian package hold, that
// the tools of the desktop accept them, and that the installed program finds
// its help wherever it was installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/image_file.h"
#include "tests/support/ci.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

struct Output {
    int exitCode;
    std::string text;
};

// Runs a shell command line; its standard output (and error, when asked).
Output Shell(const std::string& command, bool withErrors = true) {
    FILE* pipe = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe);
    return Output{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool Have(const std::string& program) { return Shell("command -v " + program).exitCode == 0; }

// The tools of the list that are not installed, by name.
std::string Missing(std::initializer_list<const char*> programs) {
    std::string missing;
    for (const char* program : programs)
        if (!Have(program)) missing += std::string(missing.empty() ? "" : ", ") + program;
    return missing;
}

// A test that needs tools fails without them on CI (where scripts/install-deps
// --test installs them) and is skipped elsewhere.
#define REQUIRE_TOOLS(...)                                                    \
    if (const std::string missing = Missing({__VA_ARGS__}); !missing.empty()) \
    SKIP_UNLESS_ON_CI("not installed: " + missing)

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    return quoted.append(path.string()).append("'");
}

// The screen of a headless run of `program` in configuration mode in which
// F1 in the change-password dialog asks for the help; nothing when the run
// writes no picture.
std::optional<platform::gdi::Surface> HelpAskedFor(const fs::path& program) {
    TempDir dir;
    testing_support::WriteFile(dir.path() / "help.input", "200 key alt+k\n+100 key alt+s\n+200 key F1\n");
    const fs::path picture = dir.path() / "screen.png";
    auto r = Shell(Quoted(program) + " --headless 640x480 --clock 0 --config-dir " + Quoted(dir.path()) + " --input " +
                   Quoted(dir.path() / "help.input") + " --frame " + Quoted(picture) + " /c");
    EXPECT_EQ(r.exitCode, 1) << program << ": " << r.text;
    std::string error;
    auto screen = platform::gdi::ReadImage(picture.string(), error);
    EXPECT_TRUE(screen) << program << ": " << error;
    return screen;
}

// The installed program shows the help window as the one in the build does
// (which finds the help file beside itself), and without the installed help
// file it shows something else (the box that says the help cannot be had).
void ExpectTheHelpWindowShows(const fs::path& installedProgram, const fs::path& installedHelp) {
    const auto built = HelpAskedFor(VELKARIS_BINARY);
    const auto installed = HelpAskedFor(installedProgram);
    ASSERT_TRUE(built && installed);
    EXPECT_TRUE(installed->pixels() == built->pixels()) << "F1 in the installed program shows no help";
    fs::rename(installedHelp, installedHelp.string() + ".away");
    const auto withoutHelp = HelpAskedFor(installedProgram);
    fs::rename(installedHelp.string() + ".away", installedHelp);
    ASSERT_TRUE(withoutHelp);
    EXPECT_FALSE(withoutHelp->pixels() == built->pixels());
}

const std::set<std::string> kInstalled = {
    "bin/velkaris",
    "libexec/xscreensaver/velkaris",
    "share/xscreensaver/config/velkaris.xml",
    "share/man/man6/velkaris.6.gz",
    "share/doc/velkaris/copyright",
    "share/doc/velkaris/changelog.gz",
    "share/applications/velkaris-settings.desktop",
    "share/icons/hicolor/32x32/apps/velkaris.png",
    "share/icons/hicolor/64x64/apps/velkaris.png",
    "share/icons/hicolor/128x128/apps/velkaris.png",
    "share/icons/hicolor/256x256/apps/velkaris.png",
    "share/velkaris/velkaris.help",
};

// What an installation needs beside the program is built with it: an
// installation after building only the program (as ./scripts/run does)
// holds everything, and the installed program finds its help.
TEST(Install, AnyBuildOfTheProgramInstallsWithWhatTheDesktopNeeds) {
    const fs::path built = VELKARIS_BUILD_DIR "/dist";
    for (const char* made : {"icons", "velkaris.6.gz", "changelog.gz"}) fs::remove_all(built / made);
    auto b = Shell(std::string("'" CMAKE_COMMAND "' --build '" VELKARIS_BUILD_DIR "' --target velkaris"));
    ASSERT_EQ(b.exitCode, 0) << b.text;

    TempDir stage;
    auto r = Shell(std::string("'" CMAKE_COMMAND "' --install '" VELKARIS_BUILD_DIR "' --prefix '") +
                   stage.path().string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(stage.path()))
        if (!entry.is_directory()) files.insert(entry.path().lexically_relative(stage.path()).string());
    EXPECT_EQ(files, kInstalled);

    // xscreensaver's folder holds a link that reaches the program.
    const fs::path hack = stage.path() / "libexec/xscreensaver/velkaris";
    EXPECT_TRUE(fs::is_symlink(hack));
    EXPECT_TRUE(fs::equivalent(hack, stage.path() / "bin/velkaris"));
    auto info = Shell(Quoted(hack) + " --module-info");
    EXPECT_EQ(info.exitCode, 0) << info.text;
    ExpectTheHelpWindowShows(stage.path() / "bin/velkaris", stage.path() / "share/velkaris/velkaris.help");

    const std::string png = ReadFile(stage.path() / "share/icons/hicolor/256x256/apps/velkaris.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), 256)
        << "the 256 icon is 256 pixels wide";

    if (Have("desktop-file-validate")) {
        auto v = Shell("desktop-file-validate '" +
                       (stage.path() / "share/applications/velkaris-settings.desktop").string() + "'");
        EXPECT_EQ(v.exitCode, 0) << v.text;
        EXPECT_EQ(v.text, "");
    } else if (testing_support::OnCi()) {
        ADD_FAILURE() << "desktop-file-validate is not installed (scripts/install-deps --test)";
    }
}

TEST(Install, ManualPageRendersAndTellsEveryOptionAndTheRightFolders) {
    REQUIRE_TOOLS("man");
    // The page as installed: with the version of the build.
    const std::string page = VELKARIS_BUILD_DIR "/dist/velkaris.6";
    // In the C locale groff writes plain hyphens for the options' dashes.
    auto rendered = Shell("LC_ALL=C MANWIDTH=100 man -l '" + page + "'", false);
    ASSERT_EQ(rendered.exitCode, 0);
    EXPECT_NE(rendered.text.find("VELKARIS(6)"), std::string::npos);
    EXPECT_NE(rendered.text.find("Velkaris " VELKARIS_VERSION), std::string::npos);
    auto warnings = Shell("LC_ALL=C MANWIDTH=100 man --warnings -l '" + page + "' >/dev/null");
    EXPECT_EQ(warnings.text, "") << "groff warns";

    // Every option the program takes (as its help lists them) is in the page.
    auto help = Shell(std::string("'" VELKARIS_BINARY "' --help"), false);
    ASSERT_EQ(help.exitCode, 0);
    const std::string& flat = rendered.text;
    int options = 0;
    const std::regex option("(--[a-z][a-z-]+)");
    for (std::sregex_iterator it(help.text.begin(), help.text.end(), option), end; it != end; ++it) {
        ++options;
        EXPECT_NE(flat.find((*it)[1].str()), std::string::npos) << (*it)[1].str() << " is not in the page";
    }
    EXPECT_GT(options, 15);
    for (const char* topic :
         {"EXIT STATUS", "SETTINGS FILE", "control.ini", "XSCREENSAVER", ".xscreensaver", "VELKARIS_SCALE"})
        EXPECT_NE(flat.find(topic), std::string::npos) << topic;

    // Every file or folder of the package the page names is one the package
    // holds (the page tells where the package's files are).
    std::set<std::string> held;
    for (fs::path file : kInstalled)
        for (; !file.empty(); file = file.parent_path()) held.insert("/usr/" + file.string());
    int named = 0;
    const std::regex path("(/usr/[A-Za-z0-9_./-]*[A-Za-z0-9_])");
    for (std::sregex_iterator it(flat.begin(), flat.end(), path), end; it != end; ++it, ++named)
        EXPECT_TRUE(held.count((*it)[1].str())) << (*it)[1].str() << " is not where the package puts it";
    EXPECT_GE(named, 4);
    EXPECT_NE(flat.find("/usr/share/velkaris/velkaris.help"), std::string::npos);
}

TEST(Install, DebianPackageIsCleanAndItsProgramFindsItsHelp) {
    REQUIRE_TOOLS("dpkg-deb", "dpkg-shlibdeps", "file", "lintian");
    TempDir out;
    auto r = Shell(std::string("'" CPACK_COMMAND "' -G DEB --config '" VELKARIS_BUILD_DIR "/CPackConfig.cmake' -B '") +
                   out.path().string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << r.text;

    auto listing = Shell("dpkg-deb -c " + Quoted(deb));
    ASSERT_EQ(listing.exitCode, 0) << listing.text;
    for (const std::string& file : kInstalled)
        EXPECT_NE(listing.text.find("./usr/" + file), std::string::npos) << file << " is not in the package";
    EXPECT_NE(listing.text.find("./usr/libexec/xscreensaver/velkaris -> ../../bin/velkaris"), std::string::npos);

    auto depends = Shell("dpkg-deb -f " + Quoted(deb) + " Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libwebpmux3", "libx11-6", "libpng16-16", "libfreetype6"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << library << " missing in: " << depends.text;
    EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Version").text, VELKARIS_VERSION "\n");

    // Debian's checker finds no error and nothing to warn of.
    auto lint = Shell("lintian --fail-on error,warning " + Quoted(deb), false);
    EXPECT_EQ(lint.exitCode, 0) << lint.text;
    EXPECT_EQ(lint.text, "");

    // Unpacked as dpkg would put it in /usr, the program is of this build and
    // finds its help.
    TempDir root;
    auto unpacked = Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root.path()));
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.text;
    EXPECT_EQ(Shell(Quoted(root.path() / "usr/bin/velkaris") + " --version").text, "velkaris " VELKARIS_VERSION "\n");
    ExpectTheHelpWindowShows(root.path() / "usr/bin/velkaris", root.path() / "usr/share/velkaris/velkaris.help");
}

TEST(Install, XscreensaverSettingsDescribeTheRunOptions) {
    const std::string xml = VELKARIS_SOURCE_DIR "/dist/velkaris.xml";
    if (Have("xmllint")) {
        auto lint = Shell("xmllint --noout '" + xml + "'");
        EXPECT_EQ(lint.exitCode, 0) << lint.text;
        EXPECT_EQ(lint.text, "");
    } else if (testing_support::OnCi()) {
        ADD_FAILURE() << "xmllint is not installed (scripts/install-deps --test)";
    }
    const std::string text = ReadFile(xml);
    EXPECT_NE(text.find("<screensaver name=\"velkaris\""), std::string::npos);
    EXPECT_NE(text.find("<command arg=\"--root\"/>"), std::string::npos);
    EXPECT_NE(text.find("<_description>"), std::string::npos);

    // Every value the settings can pass is one the program takes: each
    // slider's ends and default, and each transition of the menu.
    std::vector<std::string> runs;
    const std::regex slider("arg=\"(--[a-z]+) %\"[^>]*low=\"(-?\\d+)\" high=\"(-?\\d+)\" default=\"(-?\\d+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), slider), end; it != end; ++it)
        for (int part : {2, 3, 4}) runs.push_back((*it)[1].str() + " " + (*it)[part].str());
    EXPECT_EQ(runs.size(), 6u) << "sliders for --speed and --figures";
    std::set<int> intros;
    const std::regex option("_label=\"([^\"]+)\" arg-set=\"--intro (-?\\d+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        intros.insert(std::stoi((*it)[2].str()));
        runs.push_back("--intro " + (*it)[2].str());
    }
    std::set<int> all;
    for (int i = -3; i <= 12; ++i) all.insert(i);
    EXPECT_EQ(intros, all) << "the thirteen transitions, random, instant black and none";
    TempDir config;
    for (const std::string& run : runs) {
        auto r = testing_support::RunVelkaris("--headless 64x48 --ticks 1 --config-dir " + config.path().string() +
                                              " " + run + " /s");
        EXPECT_EQ(r.exitCode, 0) << run << ": " << r.output;
    }
    // Only the saver's own write of a random intro reaches the file (for the
    // runs that do not set the intro); nothing of the run's settings does.
    const std::string ini = fs::exists(config.path() / "control.ini") ? ReadFile(config.path() / "control.ini") : "";
    EXPECT_EQ(ini.find("Speed"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("usedObjects"), std::string::npos) << ini;
}

// Another program holding the package system's lock makes the installer of
// the dependencies wait, not fail: the package tool is told to wait for
// the lock, and a command that found it held all the same is tried again.
// The package tools here are stand-ins that record what they were asked.
TEST(Install, DependenciesWaitForAnotherInstaller) {
    TempDir tools;
    testing_support::WriteFile(tools.path() / "dpkg-query", "#!/bin/sh\nexit 1\n");  // nothing is installed
    testing_support::WriteFile(tools.path() / "sudo", "#!/bin/sh\nexec \"$@\"\n");
    testing_support::WriteFile(
        tools.path() / "apt-get",
        "#!/bin/sh\n"
        "echo \"$*\" >> \"$(dirname \"$0\")/asked\"\n"
        "case \"$*\" in *install*)\n"
        "  [ -e \"$(dirname \"$0\")/held-once\" ] && exit 0\n"
        "  touch \"$(dirname \"$0\")/held-once\"\n"
        "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)' >&2\n"
        "  exit 100;;\n"
        "esac\n");
    for (const char* tool : {"dpkg-query", "sudo", "apt-get"})
        fs::permissions(tools.path() / tool, fs::perms::owner_all);
    const Output r =
        Shell("PATH='" + tools.path().string() + "':\"$PATH\" '" VELKARIS_SOURCE_DIR "/scripts/install-deps'");
    EXPECT_EQ(r.exitCode, 0) << r.text;
    EXPECT_NE(r.text.find("waiting"), std::string::npos) << r.text;
    const std::string asked = ReadFile(tools.path() / "asked");
    std::vector<std::string> calls;
    for (size_t at = 0, end; (end = asked.find('\n', at)) != std::string::npos; at = end + 1)
        calls.push_back(asked.substr(at, end - at));
    ASSERT_EQ(calls.size(), 3u) << asked;  // update, install (lock held), install again
    for (const std::string& call : calls) EXPECT_EQ(call.rfind("-o DPkg::Lock::Timeout=600 ", 0), 0u) << call;
    EXPECT_NE(calls[0].find("update"), std::string::npos);
    EXPECT_NE(calls[2].find("install -y"), std::string::npos);
}

}  // namespace
