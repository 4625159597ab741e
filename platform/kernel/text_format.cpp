#include "platform/kernel/text_format.h"

#include <cstdint>
#include <string_view>

namespace platform {

namespace {

// Collects output into a fixed buffer, dropping what does not fit.
class BoundedWriter {
public:
    BoundedWriter(char* out, std::size_t capacity)
        : out_(capacity > 0 ? out : nullptr), limit_(out_ ? capacity - 1 : 0) {}

    void put(char c) {
        if (written_ < limit_) out_[written_++] = c;
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    void pad(char c, std::size_t count) {
        for (std::size_t i = 0; i < count && written_ < limit_; ++i) put(c);
    }
    bool full() const { return written_ >= limit_; }
    std::size_t finish() {
        if (out_) out_[written_] = '\0';
        return written_;
    }

private:
    char* out_;
    std::size_t limit_;
    std::size_t written_ = 0;
};

// One conversion of the format text: its flags, width and precision.
struct Field {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    bool isLong = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
};

std::size_t ReadNumber(const char*& p) {
    std::size_t n = 0;
    while (*p >= '0' && *p <= '9') {
        if (n < kFormatCapacity) n = n * 10 + static_cast<std::size_t>(*p - '0');
        ++p;
    }
    return n;
}

// Writes sign or prefix, leading zeros and digits, padded to the width.
void Justify(BoundedWriter& w, const Field& field, std::string_view prefix, std::string_view digits,
             std::size_t leadingZeros) {
    std::size_t length = prefix.size() + leadingZeros + digits.size();
    std::size_t fill = field.width > length ? field.width - length : 0;
    if (field.left) {
        w.put(prefix);
        w.pad('0', leadingZeros);
        w.put(digits);
        w.pad(' ', fill);
    } else if (field.zero && !field.hasPrecision) {
        w.put(prefix);
        w.pad('0', fill + leadingZeros);
        w.put(digits);
    } else {
        w.pad(' ', fill);
        w.put(prefix);
        w.pad('0', leadingZeros);
        w.put(digits);
    }
}

void WriteInteger(BoundedWriter& w, const Field& field, char type, std::va_list& args) {
    int raw = va_arg(args, int);
    bool negative = false;
    uint32_t magnitude;
    if (type == 'd' || type == 'i') {
        int32_t value = field.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
        negative = value < 0;
        magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    } else {
        magnitude = field.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
    }

    const unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
    const char* digitSet = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    std::size_t n = 0;
    // The value 0 always writes one digit, whatever the precision.
    do {
        buffer[sizeof buffer - 1 - n++] = digitSet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    std::string_view digits(buffer + sizeof buffer - n, n);

    std::string_view prefix;
    if (negative) prefix = "-";
    else if (field.alternate && base == 16 && digits != "0") prefix = type == 'X' ? "0X" : "0x";

    std::size_t leadingZeros =
        field.hasPrecision && field.precision > digits.size() ? field.precision - digits.size() : 0;
    Justify(w, field, prefix, digits, leadingZeros);
}

void WriteText(BoundedWriter& w, const Field& field, const char* text) {
    std::string_view s = text ? std::string_view(text) : std::string_view("(null)");
    if (field.hasPrecision && s.size() > field.precision) s = s.substr(0, field.precision);
    Field plain = field;
    plain.zero = false;
    Justify(w, plain, {}, s, 0);
}

}  // namespace

std::size_t FormatText(char* out, std::size_t capacity, const char* format, std::va_list args) {
    BoundedWriter w(out, capacity);
    if (!format) return w.finish();
    std::va_list ap;
    va_copy(ap, args);
    for (const char* p = format; *p && !w.full(); ++p) {
        if (*p != '%') {
            w.put(*p);
            continue;
        }
        ++p;
        Field field;
        for (;; ++p) {
            if (*p == '-') field.left = true;
            else if (*p == '0') field.zero = true;
            else if (*p == '#') field.alternate = true;
            else break;
        }
        field.width = ReadNumber(p);
        if (*p == '.') {
            ++p;
            field.hasPrecision = true;
            field.precision = ReadNumber(p);
        }
        if (*p == 'l') {
            field.isLong = true;
            ++p;
        }
        switch (*p) {
        case '\0':
            --p;  // a lone % at the end writes nothing
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            WriteInteger(w, field, *p, ap);
            break;
        case 'c': {
            char c = static_cast<char>(va_arg(ap, int));
            // A NUL character would end the text early; it is left out.
            char text[2] = {c, '\0'};
            Field plain = field;
            plain.zero = false;
            Justify(w, plain, {}, std::string_view(text, c ? 1 : 0), 0);
            break;
        }
        case 's':
            WriteText(w, field, va_arg(ap, const char*));
            break;
        default:
            w.put(*p);
            break;
        }
    }
    va_end(ap);
    return w.finish();
}

}  // namespace platform
