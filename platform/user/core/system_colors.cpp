/*
 * Holds the fixed colour scheme of the COLOR_* elements and erases with it: FillWithSystemColor
 * paints a context's clip in the colour that SystemColor looks up by index.
 */
#include "platform/user/core/system_colors.h"

#include <iterator>

#include "platform/gdi/dc.h"
#include "platform/user.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

// By COLOR_* index: the scheme the desktop starts with.
constexpr gdi::Pixel kSchemeColors[] = {
    look::kFace,                 // COLOR_SCROLLBAR
    look::kFace,                 // COLOR_BACKGROUND
    look::kActiveCaption,        // COLOR_ACTIVECAPTION
    look::kInactiveCaption,      // COLOR_INACTIVECAPTION
    look::kWindow,               // COLOR_MENU
    look::kWindow,               // COLOR_WINDOW
    look::kFrame,                // COLOR_WINDOWFRAME
    look::kWindowText,           // COLOR_MENUTEXT
    look::kWindowText,           // COLOR_WINDOWTEXT
    look::kCaptionText,          // COLOR_CAPTIONTEXT
    look::kFace,                 // COLOR_ACTIVEBORDER
    look::kFace,                 // COLOR_INACTIVEBORDER
    look::kWindow,               // COLOR_APPWORKSPACE
    look::kSelection,            // COLOR_HIGHLIGHT
    look::kSelectionText,        // COLOR_HIGHLIGHTTEXT
    look::kFace,                 // COLOR_BTNFACE
    look::kShadow,               // COLOR_BTNSHADOW
    look::kGrayText,             // COLOR_GRAYTEXT
    look::kWindowText,           // COLOR_BTNTEXT
    look::kInactiveCaptionText,  // COLOR_INACTIVECAPTIONTEXT
    look::kHighlight,            // COLOR_BTNHIGHLIGHT
};
// SystemColor checks its index against COLOR_ENDCOLORS only, so the table must have exactly one
// entry for each index from 0 to that value.
static_assert(std::size(kSchemeColors) == COLOR_ENDCOLORS + 1);

}  // namespace

gdi::Pixel SystemColor(int index) {
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    return kSchemeColors[index];
}

// The value is the index plus one, which keeps element 0 (brush 1) apart from a null brush.
bool IsSystemColorBrush(HBRUSH background) { return background >= 1 && background <= COLOR_ENDCOLORS + 1; }

void FillWithSystemColor(WindowCore& core, HDC dcHandle, int index) {
    auto* dc = core.dcs().find(dcHandle);
    // A closed context or one without a surface is passed over silently.
    if (!dc || !dc->target.surface) return;
    gdi::Canvas canvas(*dc->target.surface, dc->target.clip);
    const gdi::Box clip = canvas.clip();
    for (int y = clip.top; y < clip.bottom; ++y) canvas.fillSpan(y, clip.left, clip.right, SystemColor(index));
    // Without this the filled pixels would be on the surface, but the next present would not know
    // that they changed.
    if (dc->target.changed) dc->target.changed->add(canvas.changed());
}

}  // namespace platform::user
