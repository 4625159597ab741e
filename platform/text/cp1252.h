// Code page 1252, the desktop's character set: every byte to its Unicode
// character and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The Unicode character of a code page 1252 byte. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control
// of the same number, as the desktop's own conversion does.
char32_t Cp1252ToUnicode(unsigned char byte);

// The code page 1252 byte of a Unicode character, or nothing when the code
// page has no such character.
std::optional<unsigned char> UnicodeToCp1252(char32_t character);

// UTF-8 text in code page 1252, one byte a character; a character the code
// page lacks becomes `missing`. Nothing when the text is not valid UTF-8
// (a stray or missing continuation byte, an overlong or surrogate form).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, char missing = '?');

}  // namespace platform::text
