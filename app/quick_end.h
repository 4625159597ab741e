// The end of a run on a display, once what it showed is off the display and
// its outputs are written: the process ends without putting anything away.
#pragma once

// Flushes the standard streams and ends the process with `code`. Where the
// system allows it, the process's memory is given back after the process has
// ended rather than before: unmapping screen-sized memory takes the system
// milliseconds that whoever waits for the end need not wait.
[[noreturn]] void EndAtOnce(int code);
