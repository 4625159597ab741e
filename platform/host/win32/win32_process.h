// What the program asks of Windows as a process: its start, and its memory.
#pragma once

#include <cstdint>

namespace platform::win32 {

// To be called first in main(): the program draws its own pixels at the
// screen's density (the desktop does not enlarge them), and a program
// started from a console prints its lines there.
void PrepareProcess();

// The program's memory in use (its working set), in bytes; 0 when it
// cannot be told.
uint64_t ResidentBytes();

// How much more the program can take: the memory the system has available,
// within what is left of the program's address space; 0 when it cannot be
// told.
uint64_t AvailableBytes();

}  // namespace platform::win32
