#include "platform/host/dialog_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

int DialogScaleFor(float dpi, const char* override, std::string& warning) {
    if (override && *override) {
        char* end = nullptr;
        const long value = std::strtol(override, &end, 10);
        if (*end == '\0' && value >= 1 && value <= 8) return static_cast<int>(value);
        warning = std::string("velkaris: VELKARIS_SCALE must be a whole number from 1 to 8, not \"") + override +
                  "\"; the display's own scale is used";
    }
    if (!(dpi > 0)) return 1;
    return std::clamp(static_cast<int>(std::floor(dpi / 96.0f + 0.5f)), 1, 8);
}

}  // namespace platform
