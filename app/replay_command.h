// velkaris --replay: paint a drawing trace with our raster.
#pragma once

#include "app/host_options.h"

int RunReplay(const HostOptions& options);
