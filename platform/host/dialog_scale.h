// The whole factor by which dialogs grow on a display of high density.
#pragma once

#include <string>

namespace platform {

// The factor on a display of `dpi` dots per inch (1 below 144, 2 from 144
// up to 239, and so on), unless `override` (the value of VELKARIS_SCALE,
// may be null) names one from 1 to 8. A bad override is ignored with a line
// for the user in `warning`.
int DialogScaleFor(float dpi, const char* override, std::string& warning);

}  // namespace platform
