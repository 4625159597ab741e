// Code page 1252, the character set of every text the platform handles:
// each byte's Unicode character and back, and letter case. Bytes are
// unsigned; a byte without a case partner maps to itself (ß and µ have no
// single-byte capital, ÷ and × are not letters).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::cp1252 {

namespace detail {

constexpr std::array<BYTE, 256> MakeUpperTable() {
    std::array<BYTE, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<BYTE>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<BYTE>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) table[c] = static_cast<BYTE>(c - 0x20);
    table[0x9A] = 0x8A;  // š Š
    table[0x9C] = 0x8C;  // œ Œ
    table[0x9E] = 0x8E;  // ž Ž
    table[0xFF] = 0x9F;  // ÿ Ÿ
    return table;
}

constexpr std::array<BYTE, 256> MakeLowerTable() {
    std::array<BYTE, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<BYTE>(c);
    constexpr auto upper = MakeUpperTable();
    for (int c = 0; c < 256; ++c)
        if (upper[c] != c) table[upper[c]] = static_cast<BYTE>(c);
    return table;
}

inline constexpr std::array<BYTE, 256> kUpper = MakeUpperTable();
inline constexpr std::array<BYTE, 256> kLower = MakeLowerTable();

// The characters of 0x80 .. 0x9F; the rest of the code page is Latin-1. The
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the C1 control of the same number, in both directions, as the
// desktop's own conversion between the code page and Unicode has them.
inline constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace detail

constexpr char32_t ToUnicode(BYTE c) {
    return c >= 0x80 && c <= 0x9F ? detail::kHigh[c - 0x80] : static_cast<char32_t>(c);
}

// The byte of a Unicode character, or nothing when the code page has none.
constexpr std::optional<BYTE> FromUnicode(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<BYTE>(character);
    for (size_t i = 0; i < detail::kHigh.size(); ++i)
        if (detail::kHigh[i] == character) return static_cast<BYTE>(0x80 + i);
    return std::nullopt;
}

constexpr BYTE ToUpper(BYTE c) { return detail::kUpper[c]; }
constexpr BYTE ToLower(BYTE c) { return detail::kLower[c]; }

// UTF-8 text in the code page, one byte a character; a character the code
// page lacks becomes `missing`. Nothing when the text is not valid UTF-8
// (a stray or missing continuation byte, an overlong or surrogate form).
std::optional<std::string> FromUtf8(std::string_view utf8, char missing = '?');
// Text of the code page as UTF-8.
std::string ToUtf8(std::string_view text);

}  // namespace platform::cp1252
