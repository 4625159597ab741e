// The dialogs' face is the Liberation face on every system: found through
// fontconfig on Linux, in the data folder beside the program on Windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/face_lookup.h"
#include "platform/text/font.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(DefaultFaceLookup, TheSystemsFontsHoldTheDialogsFace) {
    auto lookup = platform::text::DefaultFaceLookup();
    ASSERT_TRUE(lookup);
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        const auto found = lookup->find("Liberation Sans", false, 11, bold);
        ASSERT_TRUE(found);
        EXPECT_EQ(fs::path(found->file).filename(), bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
        EXPECT_EQ(found->bold, bold);
    }
    platform::text::FontCatalog catalog;
    auto font = catalog.open({"MS Sans Serif", 8});
    EXPECT_FALSE(font->placeholder());
    EXPECT_EQ(font->family(), "Liberation Sans");
}

// A program unpacked into a folder named in any script (here Cyrillic and
// the euro sign, outside many a Windows code page) still finds its fonts.
TEST(DefaultFaceLookup, FontsInAFolderNamedInAnyScriptAreFound) {
    const auto regular = platform::text::DefaultFaceLookup()->find("Liberation Sans", false, 11, false);
    ASSERT_TRUE(regular);
    testing_support::TempDir dir;
    const fs::path folder = dir.path() / fs::path(u8"Шрифты €");
    fs::create_directories(folder);
    fs::copy_file(fs::path(std::u8string(regular->file.begin(), regular->file.end())),
                  folder / "LiberationSans-Regular.ttf");
    const std::u8string name = folder.u8string();
    platform::text::FontCatalog catalog({}, std::make_unique<platform::text::FontFileLookup>(
                                                std::vector<std::string>{std::string(name.begin(), name.end())}));
    auto font = catalog.open({"MS Sans Serif", 8});
    ASSERT_FALSE(font->placeholder());
    EXPECT_EQ(fs::path(std::u8string(font->file().begin(), font->file().end())), folder / "LiberationSans-Regular.ttf");
    EXPECT_GT(font->glyph('K').advance, 0);
}

}  // namespace
