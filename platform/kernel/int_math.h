// Integer arithmetic the platform's pixel and layout rules are written in:
// divisions that round down or up, and a * b / c rounded as the desktop does.
#pragma once

#include <cstdint>

namespace platform {

// a / b rounded towards minus infinity (b > 0). The numerator is wide enough
// for the products of two 64-bit coordinates' differences.
constexpr int64_t FloorDiv(__int128 a, int64_t b) {
    __int128 q = a / b;
    if (q * b > a) --q;
    return static_cast<int64_t>(q);
}

// a / b rounded towards plus infinity (b > 0).
constexpr int64_t CeilDiv(__int128 a, int64_t b) {
    __int128 q = a / b;
    if (q * b < a) ++q;
    return static_cast<int64_t>(q);
}

// a * b / c rounded half away from zero, for either sign of c, as the
// desktop's MulDiv does; -1 when c is 0.
constexpr int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
    return static_cast<int>((p >= 0 ? p + half : p - half) / c);
}

}  // namespace platform
