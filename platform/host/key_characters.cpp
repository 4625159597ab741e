#include "platform/host/key_characters.h"

namespace platform {

char CharacterWithoutText(unsigned long key, bool shift, bool control, bool alt) {
    switch (key) {
    case '\r':
        return control ? '\n' : '\r';
    case '\b':
        return control ? 0x7F : 0x08;
    case '\t':
        return control ? 0 : '\t';
    case 0x1B:
        return 0x1B;
    default:
        break;
    }
    if (control && !alt) {
        if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 1);
        if (key == '[') return 0x1B;
        if (key == '\\') return 0x1C;
        if (key == ']') return 0x1D;
        return 0;
    }
    if (alt && !control && key >= 0x20 && key < 0x7F) {
        if (shift && key >= 'a' && key <= 'z') return static_cast<char>(key - 0x20);
        return static_cast<char>(key);
    }
    return 0;
}

}  // namespace platform
