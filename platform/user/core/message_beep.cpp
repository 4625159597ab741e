#include "platform/user/core/window_calls.h"

namespace platform::user {

// The platform makes no sounds.
void MessageBeep(WindowCore&, UINT) {}

}  // namespace platform::user
