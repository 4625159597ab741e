// The calendar a host on a display reports: the system's, or, when the user
// chose where it starts (--clock), that second advancing with the host's
// millisecond clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

class HostCalendar {
public:
    HostCalendar() = default;
    // `start` holds at the host's clock reading `startMilliseconds`.
    HostCalendar(std::optional<int64_t> start, uint32_t startMilliseconds)
        : start_(start), startMilliseconds_(startMilliseconds) {}

    int64_t seconds(uint32_t nowMilliseconds) const {
        if (start_) return *start_ + static_cast<uint32_t>(nowMilliseconds - startMilliseconds_) / 1000;
        return static_cast<int64_t>(std::time(nullptr));
    }

private:
    std::optional<int64_t> start_;
    uint32_t startMilliseconds_ = 0;
};

}  // namespace platform
