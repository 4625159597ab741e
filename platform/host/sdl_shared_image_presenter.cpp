// The SDL window's pixels shown from an image shared with the X server.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/host/sdl_presenter.h"
#include "platform/host/x11_shared_image.h"

namespace platform::sdl {

namespace {

class SharedImagePresenter final : public Presenter {
public:
    explicit SharedImagePresenter(std::unique_ptr<x11::SharedImage> image) : image_(std::move(image)) {
        name_ = std::string("shared ") + image_->way();
    }
    const char* name() const override { return name_.c_str(); }
    void upload(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) override {
        const gdi::Box inside{0, 0, std::min(screen.width(), image_->width()),
                              std::min(screen.height(), image_->height())};
        boxes_.clear();
        for (const gdi::Box& b : boxes)
            if (gdi::Box c = gdi::Intersect(b, inside); !c.empty()) boxes_.push_back(c);
        fromImage_ = true;
        if (screen.row(0) == image_->row(0)) return;  // the lent surface: there already
        if (image_->lent()) {
            // The image holds the lent surface's pixels: others go through
            // the connection.
            image_->put(screen, boxes_);
            fromImage_ = false;
            return;
        }
        image_->copyFrom(screen, boxes_);
    }
    void show(const std::vector<gdi::Box>&) override {
        if (!fromImage_ || boxes_.empty()) return;
        image_->show(boxes_);
        // The lent surface is drawn on without asking: the server must have
        // taken these pixels before the next drawing.
        if (image_->lent()) image_->awaitShown();
    }
    gdi::Surface lend() override { return image_->lend(); }
    bool captureDesktop(const gdi::Box& area) override {
        return area.width() == image_->width() && area.height() == image_->height() &&
               image_->readRoot(area.left, area.top);
    }
    gdi::Surface capturedDesktop() override {
        // Depth 24 leaves the top byte as the server had it; ours is 0.
        gdi::Surface picture(image_->width(), image_->height());
        for (int y = 0; y < picture.height(); ++y) {
            const uint32_t* in = image_->row(y);
            gdi::Pixel* out = picture.row(y);
            for (int x = 0; x < picture.width(); ++x) out[x] = in[x] & 0x00FFFFFF;
        }
        return picture;
    }

private:
    std::unique_ptr<x11::SharedImage> image_;
    std::string name_;
    std::vector<gdi::Box> boxes_;
    bool fromImage_ = true;  // the boxes uploaded are to be shown from the image
};

}  // namespace

std::unique_ptr<Presenter> MakeSharedImagePresenter(SDL_Window* window, int width, int height,
                                                    std::string& reason) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        reason = "the window is not an X11 window";
        return nullptr;
    }
    auto image = x11::SharedImage::Create(info.info.x11.display, info.info.x11.window, width, height, reason);
    if (!image) return nullptr;
    return std::make_unique<SharedImagePresenter>(std::move(image));
}

}  // namespace platform::sdl
