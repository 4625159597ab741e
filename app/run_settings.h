// The settings given on the command line for one run (--speed, --figures,
// --intro): they stand for their keys of control.ini while the run lasts,
// and nothing of them is written to the file.
#pragma once

#include "app/host_options.h"

// Hands the settings to the platform's profile store. The module's string
// table must be installed (the saver's section and the file are named there).
void ApplyRunSettings(const HostOptions& options);
