// The one message queue: messages posted by the module first, then input
// from the host in the order it came, and the quit request.
#pragma once

#include <deque>
#include <optional>

#include "platform/types.h"

namespace platform {

struct MessageFilter {
    HWND window = 0;  // 0: any window
    UINT first = 0;   // first == last == 0: any message
    UINT last = 0;

    bool accepts(const MSG& m) const {
        if (window != 0 && m.hwnd != window) return false;
        if (first == 0 && last == 0) return true;
        return m.message >= first && m.message <= last;
    }
};

class MessageQueue {
public:
    void post(const MSG& message) { posted_.push_back(message); }
    void postInput(const MSG& message) { input_.push_back(message); }
    // The first posted message, then the first input message, that the
    // filter accepts; removed from the queue when `remove`.
    std::optional<MSG> take(const MessageFilter& filter, bool remove);
    bool empty() const { return posted_.empty() && input_.empty(); }
    size_t postedCount() const { return posted_.size(); }

    void requestQuit(SHORT code) {
        if (!quitPending_) quitCode_ = code;
        quitPending_ = true;
    }
    bool quitPending() const { return quitPending_; }
    SHORT takeQuit() {
        quitPending_ = false;
        return quitCode_;
    }

    // Forgets the messages of a window that is gone.
    void removeFor(HWND window);
    void reset() { *this = MessageQueue(); }

    // The message being handled: its time and the cursor position then.
    DWORD lastTime = 0;
    POINT lastPos{0, 0};

private:
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    bool quitPending_ = false;
    SHORT quitCode_ = 0;
};

}  // namespace platform
