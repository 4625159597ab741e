// SIGTERM and SIGINT during a headless recording: rather than ending the
// program where it stands, the first one asks the run to end in order, so
// that what was recorded so far is written. A second one ends the program
// at once, as usual.
#pragma once

// From here on, the first SIGTERM or SIGINT is noted instead of ending the
// program.
void CatchStopSignals();

// The signal that asked the run to end, 0 while none has.
int StopSignal();

// Ends the program by the signal that asked it to end (so that whoever
// started it sees that it did not end by itself), if one did; else returns.
void EndByStopSignal();
