// Dialog templates as the module's resources hold them: window styles, a
// place and size in dialog units, a caption, a font and the controls.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct DIALOGRESOURCE;

namespace platform {

struct DialogItemTemplate {
    SHORT id = 0;
    std::string className;  // "STATIC", "EDIT", "BUTTON", or a registered class
    DWORD style = 0;        // WS_* | the class's own styles
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    std::string text;  // code page 1252; "&" marks the accelerator
};

struct DialogTemplate {
    DWORD style = 0;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT ...
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    std::string caption;
    std::string fontName;  // with DS_SETFONT
    SHORT pointSize = 8;
    std::vector<DialogItemTemplate> items;
};

// The template of a dialog the module registered; a missing text is empty.
DialogTemplate DialogTemplateFrom(const DIALOGRESOURCE& resource);

}  // namespace platform
