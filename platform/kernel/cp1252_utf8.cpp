/*
 * Converts text between UTF-8 and code page 1252, one character at a time. Decoding takes the
 * length from the lead byte, adds six bits for each continuation byte, and checks the finished
 * character before looking up its byte; a malformed sequence anywhere discards what was decoded
 * before it.
 */
#include "platform/kernel/cp1252.h"

namespace platform::cp1252 {

std::optional<std::string> FromUtf8(std::string_view utf8, char missing) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of bytes, and the smallest character each length may hold.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x06 ? 2
                              : (lead >> 4) == 0x0E ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // text is not read past it.
        if (length == 0 || i + length > utf8.size()) return std::nullopt;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two to four bytes. E2 82
        // AC runs through 0x2, 0x82 and 0x20AC, which is byte 0x80.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, and is refused.
        if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        const auto byte = FromUnicode(c);
        out.push_back(byte ? static_cast<char>(*byte) : missing);
        i += length;
    }
    return out;
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        const char32_t c = ToUnicode(static_cast<BYTE>(byte));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // The highest character of the code page is 0x2122, so three bytes are enough.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform::cp1252
