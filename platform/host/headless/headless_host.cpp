#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "platform/host/builtin_picture.h"
#include "platform/kernel/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

// Whether clock time `now` is at or after `when`, across the 32-bit wrap.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

}  // namespace

uint16_t VirtualKeyForCharacter(char character) {
    const BYTE c = static_cast<BYTE>(character);
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    switch (c) {
    case ' ':
        return VK_SPACE;
    case '\b':
        return VK_BACK;
    case '\t':
        return VK_TAB;
    case '\r':
    case '\n':
        return VK_RETURN;
    case 0x1B:
        return VK_ESCAPE;
    default:
        break;
    }
    // Other characters: an OEM key, one of the punctuation keys.
    return VK_OEM_1;
}

HeadlessHost::HeadlessHost(int width, int height, int dialogScale)
    : width_(width),
      height_(height),
      scale_(std::max(1, dialogScale)),
      calendarStart_(static_cast<int64_t>(std::time(nullptr))),
      screen_(std::make_shared<gdi::Surface>(width, height, 0)) {}

namespace {
constexpr int kOverlayTile = 16;
int Tiles(int pixels) { return (pixels + kOverlayTile - 1) / kOverlayTile; }
}  // namespace

gdi::Surface HeadlessHost::displaySurface() {
    if (lent() || quitDelivered_) return {};
    auto keeper = std::make_shared<std::shared_ptr<gdi::Surface>>(screen_);
    lent_ = keeper;
    return gdi::Surface(screen_->width(), screen_->height(), screen_->row(0), std::move(keeper));
}

const gdi::Surface& HeadlessHost::screen() const {
    if (overlaidCount_ == 0) return *screen_;
    view_ = *screen_;
    const int columns = Tiles(width_);
    for (size_t i = 0; i < overlaid_.size(); ++i) {
        if (!overlaid_[i]) continue;
        const int x0 = static_cast<int>(i % static_cast<size_t>(columns)) * kOverlayTile;
        const int y0 = static_cast<int>(i / static_cast<size_t>(columns)) * kOverlayTile;
        const int x1 = std::min(x0 + kOverlayTile, width_), y1 = std::min(y0 + kOverlayTile, height_);
        for (int y = y0; y < y1; ++y) std::copy(overlay_.row(y) + x0, overlay_.row(y) + x1, view_.row(y) + x0);
    }
    return view_;
}

void HeadlessHost::markOverlaid(const gdi::Box& box, bool overlaid) {
    const int columns = Tiles(width_), rows = Tiles(height_);
    if (overlaid_.empty()) overlaid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    // Unmarking takes only the tiles the box covers whole, on the screen.
    const int slack = overlaid ? 0 : kOverlayTile - 1;
    const int c0 = (box.left + slack) / kOverlayTile, r0 = (box.top + slack) / kOverlayTile;
    const int c1 = box.right >= width_ ? columns : (box.right + kOverlayTile - 1 - slack) / kOverlayTile;
    const int r1 = box.bottom >= height_ ? rows : (box.bottom + kOverlayTile - 1 - slack) / kOverlayTile;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            uint8_t& mark = overlaid_[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
            overlaidCount_ += static_cast<int>(overlaid) - static_cast<int>(mark);
            mark = overlaid ? 1 : 0;
        }
}

gdi::Surface HeadlessHost::desktopPicture() {
    // The built-in picture is made afresh when asked for, so that the host
    // keeps no copy of it.
    if (desktop_.width() == 0) return BuiltInDesktopPicture(width_, height_);
    return desktop_;
}

void HeadlessHost::setDesktopPicture(const gdi::Surface& picture) { desktop_ = FitPicture(picture, width_, height_); }

void HeadlessHost::schedule(uint32_t at, const InputEvent& event) {
    // Keep the events in time order; equal times in the order given. The
    // place is looked for from the end: a script comes in time order, so
    // each of its events goes last at once.
    auto it = events_.end();
    while (it != events_.begin() && static_cast<int32_t>(std::prev(it)->at - at) > 0) --it;
    events_.insert(it, Scheduled{at, event});
}

namespace {

InputEvent KeyEvent(InputEvent::Kind kind, uint16_t virtualKey, char character, KeyModifiers mods) {
    InputEvent e;
    e.kind = kind;
    e.virtualKey = virtualKey;
    e.character = character;
    e.shift = mods.shift;
    e.control = mods.control;
    e.alt = mods.alt;
    return e;
}

}  // namespace

void HeadlessHost::keyDown(uint16_t virtualKey, char character, KeyModifiers mods) {
    post(KeyEvent(InputEvent::Kind::KeyDown, virtualKey, character, mods));
}

void HeadlessHost::keyUp(uint16_t virtualKey, KeyModifiers mods) {
    post(KeyEvent(InputEvent::Kind::KeyUp, virtualKey, 0, mods));
}

std::vector<InputEvent> HeadlessHost::KeyPressEvents(uint16_t virtualKey, KeyModifiers mods, char character) {
    if (character == 0 && !mods.control) {
        // The characters of the keys that type one by themselves.
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            character = static_cast<char>(mods.shift ? virtualKey : virtualKey - 'A' + 'a');
        else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE)
            character = static_cast<char>(virtualKey);
        else if (virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE)
            character = static_cast<char>(virtualKey);
    }
    return {KeyEvent(InputEvent::Kind::KeyDown, virtualKey, character, mods),
            KeyEvent(InputEvent::Kind::KeyUp, virtualKey, 0, mods)};
}

std::vector<InputEvent> HeadlessHost::TypingEvents(std::string_view text) {
    std::vector<InputEvent> events;
    for (char c : text) {
        const BYTE b = static_cast<BYTE>(c);
        KeyModifiers mods;
        // Capitals are typed with Shift.
        mods.shift = cp1252::ToLower(b) != b;
        if (mods.shift) events.push_back(KeyEvent(InputEvent::Kind::KeyDown, VK_SHIFT, 0, mods));
        events.push_back(KeyEvent(InputEvent::Kind::KeyDown, VirtualKeyForCharacter(c), c, mods));
        events.push_back(KeyEvent(InputEvent::Kind::KeyUp, VirtualKeyForCharacter(c), 0, mods));
        if (mods.shift) events.push_back(KeyEvent(InputEvent::Kind::KeyUp, VK_SHIFT, 0, KeyModifiers{}));
    }
    return events;
}

InputEvent HeadlessHost::MouseEvent(InputEvent::Kind kind, int x, int y, int button) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

void HeadlessHost::pressKey(uint16_t virtualKey, KeyModifiers mods, char character) {
    for (const InputEvent& e : KeyPressEvents(virtualKey, mods, character)) post(e);
}

void HeadlessHost::typeText(std::string_view text) {
    for (const InputEvent& e : TypingEvents(text)) post(e);
}

void HeadlessHost::moveMouse(int x, int y) { post(MouseEvent(InputEvent::Kind::MouseMove, x, y)); }

void HeadlessHost::mouseButton(int x, int y, int button, bool down) {
    post(MouseEvent(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, x, y, button));
}

void HeadlessHost::click(int x, int y, int button) {
    mouseButton(x, y, button, true);
    mouseButton(x, y, button, false);
}

void HeadlessHost::when(std::function<bool()> condition, std::function<void()> action) {
    steps_.push_back(Step{std::move(condition), std::move(action)});
}

void HeadlessHost::runSteps() {
    while (!steps_.empty() && steps_.front().condition()) {
        auto action = std::move(steps_.front().action);
        steps_.pop_front();
        if (action) action();
    }
}

std::optional<InputEvent> HeadlessHost::deliverQuit(bool dry) {
    quitDelivered_ = true;
    ranDry_ = ranDry_ || dry;
    InputEvent e;
    e.kind = InputEvent::Kind::Quit;
    return e;
}

std::optional<InputEvent> HeadlessHost::waitForInput(uint32_t deadline) {
    runSteps();
    if (quitRequested_) return deliverQuit(false);
    if (timeLimit_ && Reached(clock_, *timeLimit_)) {
        timedOut_ = true;
        return deliverQuit(false);
    }
    if (timeLimit_ && deadline != kNoDeadline && Reached(deadline, *timeLimit_)) deadline = *timeLimit_;
    if (!events_.empty()) {
        const uint32_t at = events_.front().at;
        if (deadline == kNoDeadline || Reached(deadline, at)) {
            if (Reached(at, clock_)) clock_ = at;
            InputEvent e = events_.front().event;
            events_.pop_front();
            return e;
        }
    }
    // Nothing is scripted, no timer will come and no step can run: the
    // run cannot go on.
    if (deadline == kNoDeadline) return deliverQuit(true);
    if (Reached(deadline, clock_)) clock_ = deadline;
    return std::nullopt;
}

void HeadlessHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    ++presents_;
    lastPresented_ = changed;
    if (quitDelivered_) return;
    gdi::Surface& shown = *screen_;
    const gdi::Box whole{0, 0, shown.width(), shown.height()};
    const bool sameSize = screen.width() == shown.width() && screen.height() == shown.height();
    const auto copy = [&](gdi::Surface& into) {
        for (const gdi::Box& b : changed) {
            const gdi::Box c = gdi::Intersect(b, whole);
            for (int y = c.top; y < c.bottom; ++y)
                std::copy(screen.row(y) + c.left, screen.row(y) + c.right, into.row(y) + c.left);
        }
    };
    // Presented over the lent screen, which must keep its own pixels.
    if (lent() && screen.row(0) != shown.row(0)) {
        if (!sameSize) return;
        if (overlay_.width() == 0) overlay_ = gdi::Surface(shown.width(), shown.height());
        copy(overlay_);
        for (const gdi::Box& b : changed) markOverlaid(gdi::Intersect(b, whole), true);
        return;
    }
    if (!sameSize) {
        *screen_ = screen;
        overlay_ = gdi::Surface();
        overlaid_.clear();
        overlaidCount_ = 0;
        return;
    }
    if (screen.row(0) != shown.row(0)) copy(shown);
    // These boxes show from the screen again; in tiles they cover in part,
    // the overlay takes their pixels too.
    if (overlaidCount_ == 0) return;
    copy(overlay_);
    for (const gdi::Box& b : changed) markOverlaid(gdi::Intersect(b, whole), false);
    if (overlaidCount_ == 0) overlay_ = gdi::Surface();
}

void HeadlessHost::warpPointer(int, int) { ++warps_; }

}  // namespace platform
