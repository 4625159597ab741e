// The formatter behind wsprintf: the platform's small printf, with 16-bit
// integers unless the 'l' prefix asks for 32 bits.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// The most bytes wsprintf writes, NUL included; longer output is cut.
inline constexpr std::size_t kFormatCapacity = 1024;

// Formats into `out`, writing at most capacity - 1 characters and a NUL
// (nothing when capacity is 0); returns the characters written.
//
// Conversions: %d %i (signed), %u (unsigned), %x %X (hex), %c, %s, with the
// flags '-' (left-justify), '0' (pad with zeros), '#' (0x before hex), a
// width, a precision (the most characters of a %s, the fewest digits of a
// number) and the prefix 'l'. Integer arguments arrive promoted to int;
// without 'l' only their low 16 bits count. A % before any other character
// writes that character ("%%" gives "%").
std::size_t FormatText(char* out, std::size_t capacity, const char* format, std::va_list args);

}  // namespace platform
