// Drives a host on the display alone, for the end-to-end tests: the SDL
// host, or with --xlib the full-screen one of plain Xlib. Shows a test picture,
// prints every input as one line, and answers a few keys.
//   P    changes two boxes of the screen but presents only the first
//   D    writes the desktop picture the host read (--write-desktop FILE)
// It ends on the window system's quit request (SIGTERM included), exit 0.
// With --animate MS it paints a few random boxes every MS milliseconds and
// presents just those, a load like the saver's, for measuring the host.
//   host_demo [--xlib] [--windowed WxH] [--desktop IMAGE] [--write-desktop FILE] [--animate MS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/image_file.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/x11/x11_screen_host.h"
#include "tests/e2e/test_pictures.h"

int main(int argc, char** argv) {
    platform::SdlHostOptions options;
    std::string desktopOut;
    int animate = 0;
    const bool xlib = argc > 1 && std::strcmp(argv[1], "--xlib") == 0;
    for (int i = xlib ? 2 : 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--windowed") {
            int w = 0, h = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) options.windowedSize = {w, h};
        } else if (name == "--desktop") {
            options.desktopImage = argv[i + 1];
        } else if (name == "--write-desktop") {
            desktopOut = argv[i + 1];
        } else if (name == "--animate") {
            animate = std::atoi(argv[i + 1]);
        }
    }
    std::string error;
    std::unique_ptr<platform::Host> host;
    const char* path = "";
    if (xlib) {
        platform::X11ScreenHostOptions xlibOptions;
        xlibOptions.desktopImage = options.desktopImage;
        auto made = platform::X11ScreenHost::Create(xlibOptions, error);
        if (made) path = made->presentPath();
        host = std::move(made);
    } else {
        auto made = platform::SdlHost::Create(options, error);
        if (made) path = made->presentPath();
        host = std::move(made);
    }
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!desktopOut.empty() && !platform::gdi::WriteImage(host->desktopPicture(), desktopOut, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int w = host->screenWidth();
    const int h = host->screenHeight();
    std::printf("screen %d %d scale %d path %s\n", w, h, host->dialogScale(), path);
    platform::gdi::Surface screen = e2e::TestPattern(w, h);
    host->setPointerVisible(false);
    host->present(screen, {platform::gdi::Box{0, 0, w, h}});
    std::printf("presented\n");
    std::fflush(stdout);

    std::minstd_rand random(1);
    uint32_t next = host->milliseconds() + static_cast<uint32_t>(animate);
    for (;;) {
        auto event = host->waitForInput(animate ? next : host->milliseconds() + 250);
        if (!event) {
            if (animate) {
                next += static_cast<uint32_t>(animate);
                std::vector<platform::gdi::Box> boxes;
                for (unsigned n = 1 + random() % 5; n > 0; --n) {
                    const int x = static_cast<int>(random() % static_cast<unsigned>(w - 40));
                    const int y = static_cast<int>(random() % static_cast<unsigned>(h - 40));
                    const platform::gdi::Box b{x, y, x + 1 + static_cast<int>(random() % 40),
                                               y + 1 + static_cast<int>(random() % 40)};
                    const auto colour = static_cast<platform::gdi::Pixel>(random() & 0xFFFFFF);
                    for (int yy = b.top; yy < b.bottom; ++yy)
                        for (int xx = b.left; xx < b.right; ++xx) screen.set(xx, yy, colour);
                    boxes.push_back(b);
                }
                host->present(screen, boxes);
            }
            continue;
        }
        using Kind = platform::InputEvent::Kind;
        switch (event->kind) {
        case Kind::Quit:
            std::printf("quit\n");
            return 0;
        case Kind::FocusLost:
        case Kind::FocusGained:
            std::printf("%s\n", event->kind == Kind::FocusLost ? "focus-lost" : "focus-gained");
            break;
        case Kind::WindowMoved:
        case Kind::CloseRequested:
            break;  // a window of one's own screen only
        case Kind::Exposed:
            host->present(screen, {platform::gdi::Box{0, 0, w, h}});
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            std::printf("%s vk=0x%02X char=0x%02X shift=%d ctrl=%d alt=%d\n",
                        event->kind == Kind::KeyDown ? "key-down" : "key-up", event->virtualKey,
                        static_cast<unsigned char>(event->character), event->shift, event->control, event->alt);
            if (event->kind == Kind::KeyDown && event->virtualKey == 'P') {
                const auto [shown, hidden] = e2e::PartialChange(screen);
                host->present(screen, {shown});
                std::printf("partial\n");
                (void)hidden;
            }
            break;
        case Kind::MouseMove:
            std::printf("move %d %d\n", event->x, event->y);
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            std::printf("%s %d %d %d\n", event->kind == Kind::ButtonDown ? "button-down" : "button-up", event->button,
                        event->x, event->y);
            break;
        }
        std::fflush(stdout);
    }
}
