#include "app/option_values.h"

#include <cctype>

namespace {

bool AllDigits(const std::string& text, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The value of the digits, or nothing when it is beyond `limit` (the digits
// stop counting there, so no number is too long to be told off).
std::optional<uint64_t> DigitsValue(const std::string& text, size_t from, size_t to, uint64_t limit) {
    uint64_t value = 0;
    for (size_t i = from; i < to; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > limit) return std::nullopt;
    }
    return value;
}

// The value as the user typed it, cut short when long, for an error line.
std::string Shown(const std::string& text) {
    constexpr size_t kLongest = 40;
    return "'" + (text.size() <= kLongest ? text : text.substr(0, kLongest) + "...") + "'";
}

// One to `most` hexadecimal digits after "0x" (or "0X").
bool IsHex(const std::string& text, size_t most) {
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    bool hex = prefixed && text.size() <= 2 + most;
    for (size_t i = 2; hex && i < text.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    return hex;
}

}  // namespace

std::optional<int64_t> ParseWholeNumber(const std::string& text, int64_t min, int64_t max, std::string& error) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t from = negative ? 1 : 0;
    // The size of the number is bounded on its own side of zero.
    const uint64_t limit =
        negative ? (min < 0 ? 0 - static_cast<uint64_t>(min) : 0) : (max > 0 ? static_cast<uint64_t>(max) : 0);
    std::optional<uint64_t> magnitude;
    if (AllDigits(text, from, text.size())) magnitude = DigitsValue(text, from, text.size(), limit);
    const int64_t value = !magnitude ? 0
                          : negative ? static_cast<int64_t>(0 - *magnitude)
                                     : static_cast<int64_t>(*magnitude);
    if (!magnitude || value < min || value > max) {
        error = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                Shown(text);
        return std::nullopt;
    }
    return value;
}

std::optional<Size> ParseSize(const std::string& text, std::string& error) {
    const size_t x = text.find_first_of("xX");
    const std::string bounds = "from 1x1 to " + std::to_string(kMaxScreenSide) + "x" + std::to_string(kMaxScreenSide);
    if (x == std::string::npos || !AllDigits(text, 0, x) || !AllDigits(text, x + 1, text.size())) {
        error = "expected a size like 640x480, got " + Shown(text);
        return std::nullopt;
    }
    auto w = DigitsValue(text, 0, x, kMaxScreenSide);
    auto h = DigitsValue(text, x + 1, text.size(), kMaxScreenSide);
    if (!w || !h || *w == 0 || *h == 0) {
        error = "a size must be " + bounds + ", got " + Shown(text);
        return std::nullopt;
    }
    return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

std::optional<uint32_t> ParseColour(const std::string& text, std::string& error) {
    if (!IsHex(text, 6)) {
        error = "expected a colour like 0xRRGGBB, got " + Shown(text);
        return std::nullopt;
    }
    return static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
}

std::optional<uint32_t> ParseWindowId(const std::string& text, std::string& error) {
    std::optional<uint32_t> id;
    if (IsHex(text, 8)) {
        id = static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
    } else if (AllDigits(text, 0, text.size())) {
        if (auto v = DigitsValue(text, 0, text.size(), UINT32_MAX)) id = static_cast<uint32_t>(*v);
    }
    if (!id || *id == 0) {
        error = "expected an X window id like 0x1a00007, got " + Shown(text);
        return std::nullopt;
    }
    return id;
}
