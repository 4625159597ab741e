// Letter case in code page 1252, the character set of every text the
// platform handles. Bytes are unsigned; a byte without a case partner maps
// to itself (ß and µ have no single-byte capital, ÷ and × are not letters).
#pragma once

#include <array>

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

}  // namespace detail

constexpr BYTE ToUpper(BYTE c) { return detail::kUpper[c]; }
constexpr BYTE ToLower(BYTE c) { return detail::kLower[c]; }

}  // namespace platform::cp1252
