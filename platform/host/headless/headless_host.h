// A host without a display: a screen of a given size in memory, a virtual
// clock and scripted input. Waiting jumps the clock to the deadline at once
// when no scripted input is due, so a long run takes no real time. Tests
// script input at virtual times, or in steps that wait for a condition
// (such as "the prompt is shown") and then type.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class HeadlessHost final : public Host {
public:
    HeadlessHost(int width, int height, int dialogScale = 1);

    // The calendar time at clock 0, in seconds since 1970 (now, unless set).
    void setCalendarStart(int64_t seconds) { calendarStart_ = seconds; }
    // The picture the screen starts with, fitted to the screen; a built-in
    // picture unless set.
    void setDesktopPicture(const gdi::Surface& picture);

    // ---- scripted input
    // An event at a virtual time (it comes at once when that time is past).
    void schedule(uint32_t at, const InputEvent& event);
    // An event as soon as the platform looks for input.
    void post(const InputEvent& event) { schedule(clock_, event); }
    void keyDown(uint16_t virtualKey, char character = 0, KeyModifiers mods = {});
    void keyUp(uint16_t virtualKey, KeyModifiers mods = {});
    // Down and up; the character is the key's own unless given.
    void pressKey(uint16_t virtualKey, KeyModifiers mods = {}, char character = 0);
    // Each character (code page 1252) as a key press.
    void typeText(std::string_view text);
    void moveMouse(int x, int y);
    void mouseButton(int x, int y, int button, bool down);
    void click(int x, int y, int button = 0);

    // The events that pressKey and typeText post, for scripts that
    // schedule them at times of their own.
    static std::vector<InputEvent> KeyPressEvents(uint16_t virtualKey, KeyModifiers mods = {}, char character = 0);
    static std::vector<InputEvent> TypingEvents(std::string_view text);
    static InputEvent MouseEvent(InputEvent::Kind kind, int x, int y, int button = 0);

    // A step: when `condition` holds as the platform waits for input,
    // `action` runs once (and may script input). Steps run in order.
    void when(std::function<bool()> condition, std::function<void()> action);
    size_t pendingSteps() const { return steps_.size(); }
    // Every scripted event has been handed to the platform. A step with
    // this condition runs once the platform has handled them all (it waits
    // for input only when its queue is empty).
    bool scriptDone() const { return events_.empty(); }
    // The next wait reports that the host is going away.
    void requestQuit() { quitRequested_ = true; }
    // True once the host has reported Quit because nothing more could
    // happen (no timer, no scripted input, no step that can run).
    bool ranDry() const { return ranDry_; }
    // The host goes away once the virtual clock reaches this (a run that a
    // test forgot to end ends there); no limit unless set.
    void setTimeLimit(uint32_t milliseconds) { timeLimit_ = milliseconds; }
    bool timedOut() const { return timedOut_; }

    // ---- what the platform showed
    // The screen as last presented. Once the host has reported Quit it
    // stays as it was then: what the platform presents as its windows go
    // is not shown.
    const gdi::Surface& screen() const;
    const gdi::Surface& finalScreen() const { return screen(); }
    int presentCount() const { return presents_; }
    const std::vector<gdi::Box>& lastPresented() const { return lastPresented_; }
    bool pointerVisible() const { return pointerVisible_; }
    int warpCount() const { return warps_; }

    // ---- Host
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int dialogScale() const override { return scale_; }
    uint32_t milliseconds() override { return clock_; }
    int64_t calendarSeconds() override { return calendarStart_ + clock_ / 1000; }
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    // The screen itself, to draw on: presenting it copies nothing.
    gdi::Surface displaySurface() override;
    gdi::Surface desktopPicture() override;
    void setPointerVisible(bool visible) override { pointerVisible_ = visible; }
    void warpPointer(int x, int y) override;

private:
    struct Scheduled {
        uint32_t at;
        InputEvent event;
    };
    struct Step {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    void runSteps();
    std::optional<InputEvent> deliverQuit(bool dry);

    int width_;
    int height_;
    int scale_;
    uint32_t clock_ = 0;
    int64_t calendarStart_;
    bool lent() const { return !lent_.expired(); }
    // Marks (or unmarks) the tiles of `box` as shown from overlay_.
    void markOverlaid(const gdi::Box& box, bool overlaid);

    gdi::Surface desktop_;
    // What the screen shows: the pixels of screen_, which may be lent as the
    // display surface, except in the marked tiles, where what was presented
    // over the lent surface shows from overlay_.
    std::shared_ptr<gdi::Surface> screen_;
    std::weak_ptr<void> lent_;
    gdi::Surface overlay_;
    std::vector<uint8_t> overlaid_;  // per tile of kOverlayTile pixels
    int overlaidCount_ = 0;
    mutable gdi::Surface view_;  // screen_ with the overlay, as screen() hands it out
    std::deque<Scheduled> events_;
    std::deque<Step> steps_;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool ranDry_ = false;
    std::optional<uint32_t> timeLimit_;
    bool timedOut_ = false;
    int presents_ = 0;
    std::vector<gdi::Box> lastPresented_;
    bool pointerVisible_ = true;
    int warps_ = 0;
};

// The virtual key a character is typed with on a plain keyboard
// ('a' and 'A' give 'A', '1' gives '1', ' ' VK_SPACE); 0 when none.
uint16_t VirtualKeyForCharacter(char character);

}  // namespace platform
