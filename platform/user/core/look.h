// The colours and sizes of the desktop's look: light grey faces with a
// white and dark grey 3-D edge, navy title bars, black frames.
#pragma once

#include "platform/gdi/surface.h"

namespace platform::user::look {

inline constexpr gdi::Pixel kFace = 0xC0C0C0;
inline constexpr gdi::Pixel kShadow = 0x808080;
inline constexpr gdi::Pixel kHighlight = 0xFFFFFF;
inline constexpr gdi::Pixel kFrame = 0x000000;
inline constexpr gdi::Pixel kActiveCaption = 0x000080;
inline constexpr gdi::Pixel kInactiveCaption = 0xFFFFFF;
inline constexpr gdi::Pixel kCaptionText = 0xFFFFFF;
inline constexpr gdi::Pixel kInactiveCaptionText = 0x000000;
inline constexpr gdi::Pixel kWindow = 0xFFFFFF;
inline constexpr gdi::Pixel kWindowText = 0x000000;
inline constexpr gdi::Pixel kSelection = 0x000080;
inline constexpr gdi::Pixel kSelectionText = 0xFFFFFF;
inline constexpr gdi::Pixel kGrayText = 0x808080;

// At scale 1, in pixels.
inline constexpr int kBorder = 1;       // WS_BORDER
inline constexpr int kDialogFrame = 4;  // the modal frame, each side
inline constexpr int kCaption = 19;     // the title bar with its lower line

}  // namespace platform::user::look
