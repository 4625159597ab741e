/*
 * Searches and prunes the two deques that hold waiting messages; the quit request is kept apart
 * from them, so neither method touches it.
 */
#include "platform/user/core/message_queue.h"

#include <algorithm>

namespace platform {

std::optional<MSG> MessageQueue::take(const MessageFilter& filter, bool remove) {
    for (auto* queue : {&posted_, &input_}) {
        auto it = std::find_if(queue->begin(), queue->end(), [&](const MSG& m) { return filter.accepts(m); });
        if (it == queue->end()) continue;
        // Copied first, because erase makes the iterator invalid.
        MSG m = *it;
        if (remove) queue->erase(it);
        return m;
    }
    return std::nullopt;
}

void MessageQueue::removeFor(HWND window) {
    auto gone = [&](const MSG& m) { return m.hwnd == window; };
    std::erase_if(posted_, gone);
    std::erase_if(input_, gone);
}

}  // namespace platform
