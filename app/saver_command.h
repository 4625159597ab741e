// Whether the module's command-line text runs the saver, asked before the
// module runs (to choose the host, and the text of a hack's run).
#pragma once

#include <string>

// "/s", "-s" or "s", in any case: the whole text, compared as the module's
// WinMain compares it (with lstrcmpi); anything else is configuration mode.
bool IsSaverCommand(const std::string& commandLine);
