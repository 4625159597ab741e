// The font files found by name are the faces fontconfig finds for the
// dialogs' fonts, so that a build without fontconfig (the web page) draws
// the same texts.
#include <gtest/gtest.h>

#include "platform/text/face_lookup.h"
#include "platform/text/font.h"

namespace {

using platform::text::FontCatalog;
using platform::text::FontFileLookup;
using platform::text::FontRequest;

TEST(FaceLookup, FontFilesGiveFontconfigsFacesAndGlyphs) {
    FontCatalog desktop;
    // The empty first argument leaves out the warning handler, and the second replaces the look-up
    // a default catalog uses. Any difference between the two catalogs thus comes from the look-up
    // alone.
    FontCatalog files({}, std::make_unique<FontFileLookup>(FontFileLookup::SystemFolders()));
    for (const FontRequest& request : {FontRequest{"MS Sans Serif", 8}, FontRequest{"System", 10, true},
                                       FontRequest{"Arial", 8, false, 2}, FontRequest{"Helv", 8, true}}) {
        SCOPED_TRACE(request.family + (request.bold ? " bold" : ""));
        auto a = desktop.open(request);
        auto b = files.open(request);
        ASSERT_FALSE(a->placeholder());
        // The same file is the strong check; the glyph comparisons below then show that it is also
        // opened at the same size and style.
        EXPECT_EQ(b->file(), a->file());
        EXPECT_EQ(b->family(), a->family());
        // The loop variable is unsigned so that '\xE4' becomes 0xE4 and not a negative number
        // where char is signed.
        for (const unsigned char c : {'K', 'g', '\xE4', '\xDF', '\x80'}) {
            EXPECT_EQ(b->glyph(c).coverage, a->glyph(c).coverage) << int(c);
            EXPECT_EQ(b->glyph(c).advance, a->glyph(c).advance) << int(c);
        }
    }
}

TEST(FaceLookup, FoldersWithoutTheFontsFindNoFace) {
    FontFileLookup none({"/nonexistent"});
    EXPECT_FALSE(none.find("Liberation Sans", false, 11, false));
    EXPECT_FALSE(none.find("sans-serif", true, 11, false));
    FontFileLookup system(FontFileLookup::SystemFolders());
    EXPECT_FALSE(system.find("Comic Sans MS", false, 11, false)) << "a family it has no files for";
    // A generic name still resolves to a face where an unknown family finds none, and it honours
    // the request for bold.
    const auto generic = system.find("sans-serif", true, 11, true);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->family, "Liberation Sans");
    EXPECT_TRUE(generic->bold);
}

}  // namespace
