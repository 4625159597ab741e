// The SDL window's pixels shown from an image shared with the X server.
#include "platform/host/sdl/sdl_presenter.h"
#include "platform/host/x11/x11_image_picture.h"
#include "platform/host/x11/x11_shared_image.h"

namespace platform::sdl {

namespace {

class SharedImagePresenter final : public Presenter {
public:
    explicit SharedImagePresenter(std::unique_ptr<x11::SharedImage> image) : image_(std::move(image)) {
        name_ = std::string("shared ") + image_->way();
    }
    const char* name() const override { return name_.c_str(); }
    void upload(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) override {
        image_->take(screen, boxes);
    }
    void show(const std::vector<gdi::Box>&) override { image_->showTaken(); }
    gdi::Surface lend() override { return image_->lend(); }
    bool captureDesktop(const gdi::Box& area) override {
        return area.width() == image_->width() && area.height() == image_->height() &&
               image_->readRoot(area.left, area.top);
    }
    gdi::Surface capturedDesktop() override { return x11::PictureOf(*image_); }

private:
    std::unique_ptr<x11::SharedImage> image_;
    std::string name_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSharedImagePresenter(const Library& sdl, SDL_Window* window, int width, int height,
                                                    std::string& reason) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        reason = "the window is not an X11 window";
        return nullptr;
    }
    auto image = x11::SharedImage::Create(info.info.x11.display, info.info.x11.window, width, height, true, reason);
    if (!image) return nullptr;
    return std::make_unique<SharedImagePresenter>(std::move(image));
}

}  // namespace platform::sdl
