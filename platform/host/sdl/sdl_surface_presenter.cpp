// The SDL window's own surface: SDL sends the changed rectangles of it.
#include "platform/host/sdl/sdl_presenter.h"

namespace platform::sdl {

namespace {

SDL_Rect ToRect(const gdi::Box& b) { return SDL_Rect{b.left, b.top, b.width(), b.height()}; }

class SurfacePresenter final : public Presenter {
public:
    SurfacePresenter(const Library& sdl, SDL_Window* window) : sdl_(sdl), window_(window) {}
    const char* name() const override { return "surface"; }
    void upload(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) override {
        SDL_Surface* target = sdl_.GetWindowSurface(window_);
        if (!target) return;
        for (const gdi::Box& box : boxes) {
            const gdi::Box inside = gdi::Intersect(box, gdi::Box{0, 0, target->w, target->h});
            if (inside.empty()) continue;
            sdl_.ConvertPixels(inside.width(), inside.height(), SDL_PIXELFORMAT_RGB888,
                               screen.row(inside.top) + inside.left,
                               screen.width() * static_cast<int>(sizeof(gdi::Pixel)), target->format->format,
                               static_cast<Uint8*>(target->pixels) + inside.top * target->pitch +
                                   inside.left * target->format->BytesPerPixel,
                               target->pitch);
        }
    }
    void show(const std::vector<gdi::Box>& boxes) override {
        rects_.clear();
        for (const auto& b : boxes) rects_.push_back(ToRect(b));
        sdl_.UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }

private:
    const Library& sdl_;
    SDL_Window* window_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(const Library& sdl, SDL_Window* window) {
    return std::make_unique<SurfacePresenter>(sdl, window);
}

}  // namespace platform::sdl
