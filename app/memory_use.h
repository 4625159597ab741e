// The memory of the program and of the machine, as the system counts it.
#pragma once

#include <cstdint>

// The program's memory in use (its resident pages), in bytes; 0 when it
// cannot be told.
uint64_t ResidentBytes();

// How much more the program can take: the memory the system has available
// for new work, within the program's address-space limit (ulimit -v) when
// one is set; 0 when it cannot be told.
uint64_t AvailableBytes();
