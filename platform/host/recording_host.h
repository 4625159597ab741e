// A host that passes every call on to the host it wraps and also hands each
// presented screen, with the clock's time, to a listener: the frames of a
// run as they reach the display, until the host reports the end.
#pragma once

#include <functional>
#include <memory>

#include "platform/host/host.h"

namespace platform {

class RecordingHost final : public Host {
public:
    using Listener = std::function<void(const gdi::Surface& screen, uint32_t milliseconds)>;
    RecordingHost(std::unique_ptr<Host> inner, Listener listener)
        : inner_(std::move(inner)), listener_(std::move(listener)) {}

    Host& inner() { return *inner_; }

    int screenWidth() const override { return inner_->screenWidth(); }
    int screenHeight() const override { return inner_->screenHeight(); }
    int dialogScale() const override { return inner_->dialogScale(); }
    uint32_t milliseconds() override { return inner_->milliseconds(); }
    int64_t calendarSeconds() override { return inner_->calendarSeconds(); }
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface desktopPicture() override { return inner_->desktopPicture(); }
    void setIcon(std::vector<gdi::Surface> sizes) override { inner_->setIcon(std::move(sizes)); }
    void setPointerVisible(bool visible) override { inner_->setPointerVisible(visible); }
    void warpPointer(int x, int y) override { inner_->warpPointer(x, y); }
    bool takeNewSize() override { return inner_->takeNewSize(); }
    void leave() override { inner_->leave(); }

    // A run that ended is recorded again from its next present on (a new
    // run on the same host).
    void resume() { ended_ = false; }

private:
    std::unique_ptr<Host> inner_;
    Listener listener_;
    bool ended_ = false;
};

}  // namespace platform
