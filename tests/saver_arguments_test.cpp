// The arguments of a desktop's screen saver settings: the preview's window
// (/p HWND) and the configuration dialog's owner (/c:HWND).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/saver_arguments.h"

namespace {

// Checks how window handles are read from a screen saver's command line, first by the two parsing
// helpers alone and then through ParseHostOptions. A preview request is recognised by its first
// word, and only afterwards is the window read, with an error text on refusal. The dialog's owner
// has no error text: 0 stands for no owner, whatever the reason.
TEST(SaverArguments, ThePreviewNamesItsWindow) {
    struct Case {
        std::vector<std::string> words;
        uint32_t window;  // 0: refused
        // Looked for as a part of the error, so a case gives only the telling words.
        const char* why;
    };
    const Case cases[] = {
        {{"/p", "1234"}, 1234, ""},       {{"/p:1234"}, 1234, ""},
        {{"-P", "0x10"}, 16, ""},         {{"/p"}, 0, "needs the window"},
        {{"/p:"}, 0, "needs the window"}, {{"/p", "0"}, 0, ""},
        {{"/p", "twelve"}, 0, ""},        {{"/p", "12", "/s"}, 0, "takes nothing after the window, not \"/s\""},
        {{"/p:12", "x"}, 0, "not \"x\""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& w : c.words) joined += w + " ";
        SCOPED_TRACE(joined);
        // Holds for the refused cases too: a bad or absent window makes a faulty preview request,
        // not some other kind of argument.
        EXPECT_TRUE(IsPreviewRequest(c.words[0]));
        std::string error;
        const auto window = PreviewWindowOf(c.words, error);
        if (c.window) {
            EXPECT_EQ(window, c.window);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_FALSE(window);
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
    // Near misses: no switch character, a letter where the colon belongs, another switch, two
    // dashes.
    for (const char* word : {"p", "/pa", "/s", "--p", "/c:1"}) EXPECT_FALSE(IsPreviewRequest(word)) << word;
}

TEST(SaverArguments, TheDialogBelongsToTheWindowOfItsColonForm) {
    // Unlike the preview's word, this one also counts without a switch character: c:5 gives 5.
    const std::pair<const char*, uint32_t> cases[] = {
        {"/c:1234", 1234}, {"-C:99", 99}, {"c:5", 5}, {"/c", 0}, {"/c:", 0},
        {"/c:x", 0},       {"/cx", 0},    {"/s", 0},  {"", 0},   {"/c:0", 0},
    };
    for (const auto& [text, owner] : cases) EXPECT_EQ(DialogOwnerOf(text), owner) << text;
}

TEST(SaverArguments, TheCommandLineTakesThePreviewOnlyOnWindows) {
    const ParseOutcome preview = ParseHostOptions({"/p", "4711"});
#ifdef _WIN32
    ASSERT_TRUE(preview.ok) << preview.message;
    EXPECT_EQ(preview.options.previewWindow, 4711u);
    EXPECT_EQ(preview.options.commandLine, "") << "the module runs the saver there";
    // A valid window does not help here: the preview and --headless exclude each other.
    const ParseOutcome headless = ParseHostOptions({"--headless", "64x48", "/p", "4711"});
    EXPECT_FALSE(headless.ok);
    EXPECT_NE(headless.message.find("leave out --headless"), std::string::npos) << headless.message;
    const ParseOutcome nothing = ParseHostOptions({"/p"});
    EXPECT_FALSE(nothing.ok);
    EXPECT_NE(nothing.message.find("/p needs the window"), std::string::npos) << nothing.message;
#else
    EXPECT_FALSE(preview.ok);
    EXPECT_NE(preview.message.find("another desktop's preview"), std::string::npos) << preview.message;
#endif
}

}  // namespace
