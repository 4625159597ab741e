// A weak stand-in for the module's entry while it is being written; the
// real WinMain overrides it. Removed once framework/ defines WinMain.
#include "framework/startup.h"
#include "platform/kernel.h"

__attribute__((weak)) SHORT WinMain(HINSTANCE, HINSTANCE, LPSTR, SHORT) {
    ReportUnavailable("the saver is not available yet");
    return 1;
}
