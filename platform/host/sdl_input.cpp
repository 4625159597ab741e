#include "platform/host/sdl_input.h"

#include <optional>
#include <utility>

#include "platform/kernel/cp1252.h"

namespace platform::sdl {

namespace {

// Keys with a fixed virtual key, whatever the layout.
constexpr std::pair<SDL_Keycode, uint16_t> kFixedKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},       {SDLK_CLEAR, 0x0C},    {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},  {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},     {SDLK_LALT, 0x12},      {SDLK_RALT, 0x12},     {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},  {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},    {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},  {SDLK_END, 0x23},       {SDLK_HOME, 0x24},     {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},        {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},     {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},   {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D}, {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},      {SDLK_LGUI, 0x5B},      {SDLK_RGUI, 0x5C},     {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60},      {SDLK_KP_1, 0x61},      {SDLK_KP_2, 0x62},     {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},      {SDLK_KP_5, 0x65},      {SDLK_KP_6, 0x66},     {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},      {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_COMMA, 0x6C},  {SDLK_KP_MINUS, 0x6D},  {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
};

// Punctuation by its place on the keyboard (the places of a US keyboard).
constexpr std::pair<SDL_Scancode, uint16_t> kPlacedKeys[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},      {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_NONUSHASH, 0xDC},
};

char Cp1252FromCodePoint(char32_t c) {
    const std::optional<BYTE> byte = cp1252::FromUnicode(c);
    return byte ? static_cast<char>(*byte) : 0;
}

}  // namespace

uint16_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(0x70 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint16_t>(0x7C + (key - SDLK_F13));
    for (const auto& [k, vk] : kFixedKeys)
        if (k == key) return vk;
    // The letter and digit keys of a non-Latin layout are named by their
    // place on the keyboard, as a Latin layout would name them.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const auto& [s, vk] : kPlacedKeys)
        if (s == scancode) return vk;
    return 0;
}

std::string Cp1252FromUtf8(const char* utf8) {
    std::string out;
    if (!utf8) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p;
        int follow = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            follow = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            follow = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            follow = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD;  // a stray continuation byte
        }
        ++p;
        for (int i = 0; i < follow; ++i) {
            if ((*p & 0xC0) != 0x80) {
                c = 0xFFFD;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        out.push_back(Cp1252FromCodePoint(c));
    }
    return out;
}

char CharacterWithoutText(SDL_Keycode key, uint16_t mod) {
    const bool ctrl = mod & KMOD_CTRL;
    const bool alt = mod & KMOD_ALT;
    const bool shift = mod & KMOD_SHIFT;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ctrl ? '\n' : '\r';
        case SDLK_BACKSPACE:
            return ctrl ? 0x7F : 0x08;
        case SDLK_TAB:
            return ctrl ? 0 : '\t';
        case SDLK_ESCAPE:
            return 0x1B;
        default:
            break;
    }
    if (ctrl && !alt) {
        if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>(key - SDLK_a + 1);
        if (key == SDLK_LEFTBRACKET) return 0x1B;
        if (key == SDLK_BACKSLASH) return 0x1C;
        if (key == SDLK_RIGHTBRACKET) return 0x1D;
        return 0;
    }
    if (alt && !ctrl && key >= 0x20 && key < 0x7F) {
        if (shift && key >= SDLK_a && key <= SDLK_z) return static_cast<char>(key - 0x20);
        return static_cast<char>(key);
    }
    return 0;
}

}  // namespace platform::sdl
