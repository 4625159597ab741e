// Runs the module with its command-line text on the host the options ask for.
#pragma once

#include "app/host_options.h"

int RunModule(const HostOptions& options);
