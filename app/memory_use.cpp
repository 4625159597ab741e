#include "app/memory_use.h"

#ifdef _WIN32

#include "platform/api/embedding.h"

uint64_t ResidentBytes() { return platform::win32::ResidentBytes(); }
uint64_t AvailableBytes() { return platform::win32::AvailableBytes(); }

#else

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The first two fields of /proc/self/statm, in pages: the address space
// and the resident pages.
bool ReadPages(uint64_t& size, uint64_t& resident) {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return false;
    unsigned long long s = 0, r = 0;
    const bool read = std::fscanf(f, "%llu %llu", &s, &r) == 2;
    std::fclose(f);
    const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    size = s * page;
    resident = r * page;
    return read;
}

uint64_t MemAvailable() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<uint64_t>(kb) * 1024;
}

}  // namespace

uint64_t ResidentBytes() {
    uint64_t size = 0, resident = 0;
    return ReadPages(size, resident) ? resident : 0;
}

uint64_t AvailableBytes() {
    uint64_t available = MemAvailable();
    rlimit limit{};
    uint64_t size = 0, resident = 0;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && ReadPages(size, resident)) {
        const uint64_t room = limit.rlim_cur > size ? limit.rlim_cur - size : 0;
        available = available ? std::min(available, room) : room;
    }
    return available;
}

#endif
