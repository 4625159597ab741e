#include "platform/host/recording_host.h"

namespace platform {

std::optional<InputEvent> RecordingHost::waitForInput(uint32_t deadline) {
    auto event = inner_->waitForInput(deadline);
    // What is presented once the run is ending (its windows going) is no
    // part of it.
    if (event && event->kind == InputEvent::Kind::Quit) ended_ = true;
    return event;
}

void RecordingHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    inner_->present(screen, changed);
    if (!ended_ && listener_) listener_(screen, inner_->milliseconds());
}

}  // namespace platform
