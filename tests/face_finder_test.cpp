// Font faces found among the font files of a folder (Windows' way, tried on
// every system) and in the system's fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/face_finder.h"
#include "platform/text/font.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::text::FaceFinder;
using testing_support::TempDir;

// Copies two real faces into a folder with two decoys and asks for them by name and weight. A find
// with anyFamily set may answer with another family; without it an unknown family gives nothing.
TEST(FaceFinder, AFolderGivesItsFacesByFamilyAndWeight) {
    TempDir dir;
    for (const char* font : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
        fs::copy_file(fs::path(VELKARIS_TEST_FONTS) / font, dir.path() / font);
    // Neither decoy may turn up: one has a font's extension but no font in it, the other a family
    // name but no font extension.
    testing_support::WriteFile(dir.path() / "broken.ttf", "not a font at all");
    testing_support::WriteFile(dir.path() / "notes.txt", "Liberation Sans");
    auto finder = platform::text::FolderFaceFinder(dir.path());
    struct Case {
        const char* family;
        bool anyFamily;
        bool bold;
        const char* file;  // nullptr: none found
    };
    // The second row shows that case does not matter in a family name, the last that the weight is
    // still kept when Arial falls back to Liberation Sans.
    const Case cases[] = {
        {"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
        {"liberation sans", false, true, "LiberationSans-Bold.ttf"},
        {"Arial", false, false, nullptr},
        {"Arial", true, true, "LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.anyFamily ? " or any" : ""));
        const auto found = finder->find(c.family, c.anyFamily, 11, c.bold);
        if (!c.file) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        // The family is the font's own spelling, even when asked for as "liberation sans".
        EXPECT_EQ(found->family, "Liberation Sans");
        EXPECT_EQ(found->bold, c.bold);
        EXPECT_EQ(fs::path(found->file).filename(), c.file);
        ASSERT_TRUE(found->bytes);
        EXPECT_EQ(found->bytes->size(), fs::file_size(dir.path() / c.file)) << "read whole, for FreeType";
    }

    // With no font at all even anyFamily finds nothing, and the explanation has to name the folder
    // searched.
    TempDir empty;
    auto none = platform::text::FolderFaceFinder(empty.path());
    EXPECT_FALSE(none->find("Liberation Sans", true, 11, false));
    EXPECT_NE(none->whenNoneFound().find(empty.path().string()), std::string::npos) << none->whenNoneFound();
}

// The dialogs' font is the Liberation face on every system: found through
// fontconfig on Linux, in the data folder beside the program on Windows.
TEST(FaceFinder, TheSystemsFontsHoldTheDialogsFace) {
    auto system = platform::text::SystemFaceFinder();
    ASSERT_TRUE(system);
    const auto found = system->find("Liberation Sans", false, 11, false);
    ASSERT_TRUE(found) << system->whenNoneFound();
    EXPECT_EQ(fs::path(found->file).filename(), "LiberationSans-Regular.ttf");
    platform::text::FontCatalog catalog;
    // Asking for MS Sans Serif must end up at the real Liberation face and not at the placeholder.
    auto font = catalog.open({"MS Sans Serif", 8});
    EXPECT_FALSE(font->placeholder());
    EXPECT_EQ(font->family(), "Liberation Sans");
}

}  // namespace
