#include "app/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t caught = 0;

void Note(int signal) { caught = signal; }

}  // namespace

void CatchStopSignals() {
#ifdef _WIN32
    // The C library's signals: a handler is reset as the signal comes.
    for (int s : {SIGTERM, SIGINT})
        if (signal(s, Note) == SIG_IGN) signal(s, SIG_IGN);
#else
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next signal has its default effect.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int s : {SIGTERM, SIGINT}) {
        // A signal ignored by the starter (a background job's SIGINT) stays so.
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
#endif
}

int StopSignal() { return caught; }

void EndByStopSignal() {
    if (!caught) return;
    signal(caught, SIG_DFL);
    raise(caught);
}
