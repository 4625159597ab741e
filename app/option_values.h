// The values of host options: whole numbers in a range, sizes and colours,
// each checked strictly, with one line for the user when it is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Size {
    int width = 0;
    int height = 0;
};

// The largest width and height of a screen, a window or a replay surface.
// A screen of this size takes about 1.6 GB in all (the screen, the saver
// window's surface and the desktop picture, 256 MB each, and their copies).
constexpr int kMaxScreenSide = 8192;

// A whole decimal number from `min` to `max`: digits, with a minus sign in
// front for a negative one; no blanks, plus sign, fraction or exponent.
std::optional<int64_t> ParseWholeNumber(const std::string& text, int64_t min, int64_t max, std::string& error);

// "WxH" (or "WXH"), each side a whole number from 1 to kMaxScreenSide.
std::optional<Size> ParseSize(const std::string& text, std::string& error);

// "0xRRGGBB": one to six hexadecimal digits after "0x".
std::optional<uint32_t> ParseColour(const std::string& text, std::string& error);

// An X window id as xscreensaver writes it: "0x" and one to eight
// hexadecimal digits, or a whole decimal number; never 0.
std::optional<uint32_t> ParseWindowId(const std::string& text, std::string& error);
