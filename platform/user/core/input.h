// Input from the host turned into messages: keys to the focus window, the
// mouse to the window under it (or to the capture), each as the message
// the platform sends for it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/types.h"

namespace platform {

class WindowCore;

class KeyboardState {
public:
    void press(uint16_t key, bool down);
    bool down(uint16_t key) const { return (state_[key & 0xFF] & 0x80) != 0; }
    SHORT get(uint16_t key) const;
    void reset() { *this = KeyboardState(); }

    // The last button press, for double clicks.
    struct Click {
        HWND window = 0;
        UINT message = 0;
        uint32_t time = 0;
        int x = 0;
        int y = 0;
        bool valid = false;
    } lastClick;

private:
    std::array<BYTE, 256> state_{};
};

namespace user {

// Puts the messages of one input event into the queue (some are sent at
// once: WM_SETCURSOR, activation by a click). A Quit event ends the
// session: every window is destroyed and the quit message is posted.
void DeliverInput(WindowCore& core, const InputEvent& event);

// Where the key-down's character rides in the message: the byte that
// otherwise holds the scan code. TranslateMessage reads it back.
inline constexpr LPARAM KeyLParam(char character, bool alt, bool repeat, bool up) {
    DWORD v = 1u | (static_cast<DWORD>(static_cast<BYTE>(character)) << 16);
    if (alt) v |= 1u << 29;
    if (repeat || up) v |= 1u << 30;
    if (up) v |= 1u << 31;
    return static_cast<LPARAM>(v);
}
inline constexpr char KeyCharacter(LPARAM lParam) {
    return static_cast<char>((static_cast<DWORD>(lParam) >> 16) & 0xFF);
}

// Destroys every top-level window, owned ones first, then posts the quit
// message: the end of the session, as when the host goes away.
void EndSession(WindowCore& core);

}  // namespace user
}  // namespace platform
