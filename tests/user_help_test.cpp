// The help engine: its file format, WinHelp's answers, and the help window
// driven by clicks and keys on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/kernel/faults.h"
#include "platform/user/core/window_class.h"
#include "platform/user/help/help_engine.h"
#include "platform/user/help/help_file.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;
using platform::user::HelpFile;
using platform::user::ParseHelpFile;

namespace {

// Leads from the test data folder up two levels to the resources, so the tests read the help file
// that is shipped.
const std::filesystem::path kShippedFolder = std::filesystem::path(VELKARIS_TEST_DATA) / ".." / ".." / "resources";
constexpr const char* kShipped = "velkaris.help";

TEST(HelpFileFormat, ParagraphsBulletsAndLinks) {
    std::string error;
    // Mixes both kinds of line end and links to topic 20 before it is defined. The literal is
    // split before the "e" of "Größe" because e is a hex digit and would otherwise be read as part
    // of the escape.
    auto file = ParseHelpFile(
        "# comment\n@title Hilfe zu X\n\n@topic 1 Inhalt\nErste Zeile\nzweite Zeile.\n\nNeuer "
        "Absatz\n* Punkt eins\n* Punkt\n  zwei\n@see 20\r\n@topic 20 Gr\xC3\xB6\xC3\x9F"
        "e\n\xE2\x82\xAC und \xE2\x98\x83\n",
        error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->title, "Hilfe zu X");
    ASSERT_EQ(file->topics.size(), 2u);
    const auto& first = file->topics[0];
    EXPECT_EQ(first.heading, "Inhalt");
    // Two lines without a blank between them form one paragraph, the blank line starts the second,
    // and each "*" starts another. The indented "zwei" continues its bullet.
    ASSERT_EQ(first.paragraphs.size(), 4u);
    EXPECT_EQ(first.paragraphs[0].text, "Erste Zeile zweite Zeile.");
    EXPECT_EQ(first.paragraphs[1].text, "Neuer Absatz");
    EXPECT_FALSE(first.paragraphs[1].bullet);
    EXPECT_EQ(first.paragraphs[3].text, "Punkt zwei");
    EXPECT_TRUE(first.paragraphs[3].bullet);
    EXPECT_EQ(first.seeAlso, (std::vector<DWORD>{20}));
    // UTF-8 becomes code page 1252; a character it lacks becomes "?".
    EXPECT_EQ(file->find(20)->heading,
              "Gr\xF6\xDF"
              "e");
    EXPECT_EQ(file->find(20)->paragraphs[0].text, "\x80 und ?");
    EXPECT_EQ(file->find(3), nullptr);
}

TEST(HelpFileFormat, FaultsAreToldWithTheLine) {
    // Pairs of file text and the whole message expected. A missing link target is told without a
    // line number, unlike most other faults; 99999999999 stands for a number too big for a DWORD.
    const std::pair<const char*, const char*> cases[] = {
        {"Text\n@topic 1 A\n", "line 1: text before the first @topic"},
        {"@topic x A\n", "line 1: @topic needs a context number from 1 up, not \"x\""},
        {"@topic 0 A\n", "line 1: @topic needs a context number from 1 up, not \"0\""},
        {"@topic 1 A\n@see 0\n", "line 2: @see needs context numbers from 1 up, not \"0\""},
        {"@topic 1 A\n@topic 1 B\n", "line 2: topic 1 is there twice"},
        {"@topic 7\n", "line 1: topic 7 has no heading"},
        {"@topic 1 A\n@see 2\n", "topic 1 links to topic 2, which is not there"},
        {"@topic 1 A\n@frame 3\n", "line 2: unknown directive @frame"},
        {"@topic 1 A\n@title B\n", "line 2: @title belongs before the first topic"},
        {"# nothing\n", "the file has no topics"},
        {"@topic 1 \xC3(\n", "the file is not UTF-8 text"},
        {"@topic 99999999999 A\n", "line 1: @topic needs a context number from 1 up, not \"99999999999\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseHelpFile(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(HelpFileFormat, TheShippedFileHasTheTopicsTheSaverAsksFor) {
    platform::HelpEngine engine;
    // The first folder does not exist, so the load succeeds only if the search goes on to the next
    // one.
    engine.setFolders({"/nonexistent", kShippedFolder});
    auto file = engine.load(kShipped);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, "Velkaris-Hilfe");
    for (DWORD context : {1u, 9000u, 9001u, 9002u}) EXPECT_NE(file->find(context), nullptr) << context;
    // The figure count as the dialog takes it (ConfigDialogTest has the
    // cases): above 1000 up to 65535 it becomes 1000, beyond that 5.
    std::string figures;
    // Picks the paragraph that begins with these words. If there is none, the string stays empty
    // and the checks below fail.
    for (const auto& p : file->find(9001)->paragraphs)
        if (p.text.rfind("Anzahl Figuren:", 0) == 0) figures = p.text;
    EXPECT_NE(figures.find("gr\xF6\xDF"
                           "ere bis 65535 zu 1000"),
              std::string::npos)
        << figures;
    EXPECT_NE(figures.find("z\xE4hlt als 0 und wird damit zu 5"), std::string::npos) << figures;
    // An unknown or empty name gives an empty result rather than a fault.
    EXPECT_FALSE(engine.load("keine.help"));
    EXPECT_FALSE(engine.load(""));
}

class HelpWindowTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        helpEngine().setFolders({kShippedFolder});
    }
    // Asked anew at each use, because the handle becomes 0 when the window closes.
    static HWND HelpWindow() { return platform::TheDesktop().help().window; }
    // The help window's caption.
    std::string Title() {
        char text[64];
        GetWindowText(HelpWindow(), text, sizeof text);
        return text;
    }
    // Returned by value, so a picture can be compared after the window shows another topic or is
    // gone.
    platform::gdi::Surface Picture() { return SurfaceOf(HelpWindow()); }
    // The message loop of the program that asked for help, while the window is open.
    void RunLoopUntilHelpCloses() {
        MSG msg;
        // The window is tested before GetMessage, which could otherwise wait for a message after
        // the help has closed. A quit ends the loop as well.
        while (HelpWindow() && GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(HelpWindowTest, ContextShowsTheTopicAndQuitClosesTheWindow) {
    EXPECT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9000), TRUE);
    ASSERT_TRUE(IsWindow(HelpWindow()));
    EXPECT_TRUE(IsWindowVisible(HelpWindow()));
    EXPECT_EQ(GetActiveWindow(), HelpWindow());
    EXPECT_EQ(Title(), "Velkaris-Hilfe");
    // The window has to paint before its surface is worth comparing.
    Pump();
    const auto password = Picture();

    // Another topic in the same window; a missing one changes nothing.
    EXPECT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9002), TRUE);
    Pump();
    EXPECT_NE(Picture().pixels(), password.pixels());
    // Kept because HelpWindow() no longer gives this handle after the quit, and the test still has
    // to show that the window was destroyed.
    const HWND window = HelpWindow();
    EXPECT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 4242), FALSE);
    EXPECT_EQ(HelpWindow(), window);
    EXPECT_EQ(WinHelp(0, "fehlt.help", HELP_CONTEXT, 9000), FALSE);
    EXPECT_EQ(WinHelp(0, "", HELP_CONTEXT, 9000), FALSE);

    EXPECT_EQ(WinHelp(0, kShipped, HELP_QUIT, 0), TRUE);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(HelpWindow(), 0);
    // Quitting with no help open counts as success too.
    EXPECT_EQ(WinHelp(0, kShipped, HELP_QUIT, 0), TRUE);

    // The armed fault hits the next call, which fails without opening a window; the call after it
    // works again.
    platform::TheDesktop().faults().arm(platform::Fault::WinHelp, 1);
    EXPECT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9000), FALSE);
    EXPECT_EQ(HelpWindow(), 0);
    EXPECT_EQ(WinHelp(0, kShipped, HELP_CONTENTS, 0), TRUE);
}

TEST_F(HelpWindowTest, LinksContentsAndBackByMouseAndKeys) {
    // Takes a reference picture of each of the three topics by asking for them directly. The
    // second half reaches the same topics through links and buttons and must produce identical
    // pixels.
    ASSERT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9000), TRUE);
    Pump();
    const auto password = Picture();
    ASSERT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9001), TRUE);
    Pump();
    const auto settings = Picture();
    ASSERT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 1), TRUE);
    Pump();
    const auto contents = Picture();
    // Closes the window so that the steps below start in a new one, without the topics visited for
    // the pictures.
    ASSERT_EQ(WinHelp(0, kShipped, HELP_QUIT, 0), TRUE);

    // From the password topic: its first link (Einstellungen) by Tab and
    // Enter, back with Alt+Z, then the contents with a click on "Inhalt".
    ASSERT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9000), TRUE);
    host().pressKey(VK_TAB);
    host().pressKey(VK_RETURN);
    host().when([&] { return host().scriptDone() && AllPainted(); },
                [&] {
                    Pump();
                    EXPECT_EQ(Picture().pixels(), settings.pixels());
                    host().pressKey('Z', platform::KeyModifiers{false, false, true});
                    // Queued from inside the previous step, after its key has been put in: the
                    // condition then speaks of this key and not of an earlier pause in the script.
                    host().when([&] { return host().scriptDone() && AllPainted(); },
                                [&] {
                                    Pump();
                                    EXPECT_EQ(Picture().pixels(), password.pixels());
                                    RECT r;
                                    GetWindowRect(HelpWindow(), &r);
                                    host().click(r.left + 30, r.top + 36);  // "Inhalt" in the bar
                                    host().when([&] { return host().scriptDone() && AllPainted(); },
                                                [&] {
                                                    Pump();
                                                    EXPECT_EQ(Picture().pixels(), contents.pixels());
                                                    // Destroys the window, which lets the loop below
                                                    // come to its end.
                                                    SendMessage(HelpWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                                });
                                });
                });
    // The steps above are merely queued until this loop runs.
    RunLoopUntilHelpCloses();
    EXPECT_EQ(HelpWindow(), 0);
    EXPECT_EQ(host().pendingSteps(), 0u);
}

// The help window opens beside the window that asked for it, on a side
// where the screen has room, and Escape closes it.
TEST_F(HelpWindowTest, OpensBesideItsOwnerAndEscapeClosesIt) {
    struct Case {
        const char* where;
        SHORT x, width;                                // the owner's, 80 high at y 60
        // A function, because the help window's width is not known until it has been opened.
        int (*left)(int x, int width, int helpWidth);  // the help window's left edge
    };
    // With a gap of 8 the first case gives 20 + 100 + 8 = 128. In the last one the owner spans 190
    // to 590, leaving 50 pixels on the right and 190 on the left; neither holds the window, so it
    // sits flush with the screen's edge at 640 and overlaps its owner.
    const Case cases[] = {
        {"right", 20, 100, [](int x, int w, int) { return x + w + 8; }},
        {"left", 500, 100, [](int x, int, int help) { return x - 8 - help; }},
        {"the screen's right edge", 190, 400, [](int, int, int help) { return 640 - help; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const HWND owner = Popup(c.x, 60, c.width, 80);
        ASSERT_EQ(WinHelp(owner, kShipped, HELP_CONTEXT, 9000), TRUE);
        RECT help;
        GetWindowRect(HelpWindow(), &help);
        // Level with the owner at 60 unless the window would run off the bottom: one 450 high
        // would start at 480 - 450 = 30.
        EXPECT_EQ(help.top, std::min(60, 480 - (help.bottom - help.top))) << "level with the owner, on the screen";
        EXPECT_EQ(help.left, c.left(c.x, c.width, help.right - help.left));
        // Closed after each case, so the next request opens a new window and places it afresh.
        ASSERT_EQ(WinHelp(owner, kShipped, HELP_QUIT, 0), TRUE);
        DestroyWindow(owner);
    }
    ASSERT_EQ(WinHelp(0, kShipped, HELP_CONTEXT, 9000), TRUE);
    RECT help;
    GetWindowRect(HelpWindow(), &help);
    // Equal margins on a screen 640 wide add up to this: a window from 120 to 520, for example.
    EXPECT_EQ(help.left + help.right, 640) << "in the middle without an owner";

    const HWND window = HelpWindow();
    host().pressKey(VK_ESCAPE);
    host().when([&] { return host().scriptDone(); },
                [&] {
                    Pump();
                    EXPECT_FALSE(IsWindow(window)) << "Escape closes the help window";
                    EXPECT_EQ(HelpWindow(), 0);
                    // Clears the window away if Escape did not, so a failure here does not leave
                    // it open for the rest of the test.
                    if (IsWindow(window)) DestroyWindow(window);
                });
    RunLoop();
    EXPECT_EQ(host().pendingSteps(), 0u);
    EXPECT_EQ(WinHelp(0, kShipped, HELP_QUIT, 0), TRUE);
}

}  // namespace
