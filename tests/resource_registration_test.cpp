// The module's resources as it registers them: strings found by LoadString,
// and dialog templates turned into what the dialog manager builds from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/desktop.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/user/dialogs/dialog_template.h"

namespace {

// Registers string tables and reads them back by id through LoadString, then converts dialog
// resources with DialogTemplateFrom and compares the result field by field. This helper turns the
// C interface into a std::string, so texts compare by content; its buffer holds at most 31
// characters and the terminator. String registrations build on each other within a test, so their
// order matters, while the dialog tests register nothing.
std::string Loaded(UINT id) {
    char buffer[32];
    LoadString(1, id, buffer, sizeof buffer);
    return buffer;
}

TEST(ResourceRegistration, StringsAreFoundByIdAndALaterTableReplacesThem) {
    static const STRINGRESOURCE first[] = {{5000, "eins"}, {5001, nullptr}, {5002, "zwei"}};
    static const STRINGRESOURCE second[] = {{5000, "drei"}};
    RegisterStringTable(first, 3);
    EXPECT_EQ(Loaded(5000), "eins");
    EXPECT_EQ(Loaded(5001), "");  // an entry without text is no string
    EXPECT_EQ(Loaded(5002), "zwei");
    // Replacement goes by id, not by table: the second table holds only 5000, so that one changes
    // from eins to drei while 5002 is still found from the first.
    RegisterStringTable(second, 1);
    EXPECT_EQ(Loaded(5000), "drei");
    EXPECT_EQ(Loaded(5002), "zwei");
}

TEST(ResourceRegistration, ADialogKeepsItsPlaceFontAndControlsInOrder) {
    static const DLGITEMRESOURCE items[] = {
        LTEXT("&Name:", 100, 4, 6, 40, 8, 0),
        EDITTEXT(101, 48, 4, 80, 12, ES_PASSWORD),
        CONTROL(nullptr, -1, "STATIC", SS_GRAYFRAME, 2, 2, 130, 30),
        DEFPUSHBUTTON("&OK", IDOK, 48, 66, 40, 14, WS_GROUP),
        CONTROL("", 7, nullptr, 0, 0, 0, 1, 1),
    };
    static const DIALOGRESOURCE dialog = {
        8, 16, 182, 84, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, "Titel", 8, "Arial", DIALOG_ITEMS(items),
    };
    const platform::DialogTemplate t = platform::DialogTemplateFrom(dialog);
    EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ((std::vector<SHORT>{t.x, t.y, t.cx, t.cy}), (std::vector<SHORT>{8, 16, 182, 84}));
    EXPECT_EQ(t.caption, "Titel");
    EXPECT_EQ(t.fontName, "Arial");
    EXPECT_EQ(t.pointSize, 8);
    // Stops the test on a wrong count, because the indexing below would otherwise run past the end
    // of the vector.
    ASSERT_EQ(t.items.size(), 5u);

    const platform::DialogItemTemplate& edit = t.items[1];
    EXPECT_EQ(edit.id, 101);
    EXPECT_EQ(edit.className, "EDIT");
    // The resource passes only ES_PASSWORD; the child, visible, border and tab stop bits must have
    // been added by the time the template is built.
    EXPECT_EQ(edit.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD));
    EXPECT_EQ((std::vector<SHORT>{edit.x, edit.y, edit.cx, edit.cy}), (std::vector<SHORT>{48, 4, 80, 12}));
    EXPECT_EQ(edit.text, "");

    EXPECT_EQ(t.items[0].text, "&Name:");
    EXPECT_EQ(t.items[2].text, "");  // no text at all reads as empty
    EXPECT_EQ(t.items[2].id, -1);
    EXPECT_EQ(t.items[3].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
    EXPECT_EQ(t.items[4].className, "");  // nor does a missing class name
}

TEST(ResourceRegistration, ADialogWithoutCaptionOrItemsIsAnEmptyDialog) {
    // The count says 3 but there is no array, so the conversion has to look at the pointer first
    // or it would read through null.
    static const DIALOGRESOURCE dialog = {0, 0, 10, 10, WS_POPUP, nullptr, 0, nullptr, nullptr, 3};
    const platform::DialogTemplate t = platform::DialogTemplateFrom(dialog);
    EXPECT_EQ(t.caption, "");
    EXPECT_EQ(t.fontName, "");
    EXPECT_TRUE(t.items.empty());
}

}  // namespace
