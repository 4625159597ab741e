// The module's dialogs as the dialog manager builds them: every text of a
// static control, wrapped in the control's width with the dialog's font,
// fits the control's height, at the scales of ordinary and dense screens.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/user/core/fonts.h"
#include "resources/resource_ids.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;

namespace {

// Each static text of a dialog that does not fit its control: what is cut
// off and by how much.
std::vector<std::string> Overflows;

BOOL MeasureProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    auto& table = platform::TheDesktop().windows();
    for (HWND child : table.find(dialog)->children) {
        const platform::Window* w = table.find(child);
        const DWORD kind = w->style & 0x0F;
        if (lstrcmpi(w->className.c_str(), "STATIC") != 0 || w->title.empty()) continue;
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT) continue;
        platform::text::LayoutOptions options;
        options.wrapWidth = w->width();
        options.prefixes = (w->style & SS_NOPREFIX) == 0;
        const auto font = platform::user::FontOf(platform::TheWindowCore(), child);
        const auto layout = platform::text::LayoutText(*font, w->title, options);
        // A word too wide for the control is broken between its characters:
        // two lines that follow each other without a space or a line break.
        const std::string shown = options.prefixes ? platform::text::StripPrefixes(w->title).text : w->title;
        bool brokenWord = false;
        for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
            const auto& [line, next] = std::pair(layout.lines[i].text, layout.lines[i + 1].text);
            brokenWord = brokenWord || (!line.empty() && !next.empty() && shown.find(line + next) != std::string::npos);
        }
        if (layout.height > w->height() || brokenWord) {
            std::ostringstream told;
            told << '"' << w->title.substr(0, 40) << "...\": " << layout.lines.size() << " lines, " << layout.height
                 << " pixels high in " << w->height() << (brokenWord ? ", a word broken" : "");
            Overflows.push_back(told.str());
        }
    }
    EndDialog(dialog, 0);
    return TRUE;
}

class DialogTextsTest : public UserFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Start(640 * GetParam(), 480 * GetParam(), GetParam()); }
};

TEST_P(DialogTextsTest, EveryStaticTextFitsItsControl) {
    for (UINT id : {IDD_CONFIGURE, IDD_ABOUT, IDD_CHANGEPASSWORD, IDD_GETPASSWORD, IDD_INVALIDPASSWORD}) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        Overflows.clear();
        FARPROC proc = MakeProcInstance(MeasureProc, instance_);
        DialogBox(instance_, id, 0, proc);
        FreeProcInstance(proc);
        for (const std::string& overflow : Overflows) ADD_FAILURE() << overflow;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DialogTextsTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& scale) { return std::to_string(scale.param) + "x"; });

}  // namespace
