// The dialogs' face is the Liberation face on every system: found through
// fontconfig on Linux, in the data folder beside the program on Windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/face_lookup.h"
#include "platform/text/font.h"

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

}  // namespace
