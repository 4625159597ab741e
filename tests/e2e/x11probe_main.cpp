// A small tool for scripts around an X display, with no image tools needed:
//   velkaris-x11probe shot FILE          the screen as PNG (or PPM)
//   velkaris-x11probe set-root IMAGE     the picture as the desktop background
//   velkaris-x11probe wait-window MS     waits for a window to show; prints
//                                        the milliseconds it took, exit 1 on timeout
//   velkaris-x11probe black-share        prints the share of black pixels on the screen
//   velkaris-x11probe set-root-pattern W H  shows the test pattern on the root window
//   velkaris-x11probe window WxH+X+Y RGB  shows a window of that colour (hex
//                                        0xRRGGBB), prints its id, keeps it
//                                        until ended (a window of another program)
//   velkaris-x11probe input-window WxH+X+Y  the same with an input-only window
//   velkaris-x11probe compositing-manager  holds the selection of a running
//                                        compositing manager, prints the id
//                                        of the window holding it, keeps it
// The display is $DISPLAY.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/gdi/image_file.h"
#include "tests/e2e/test_pictures.h"
#include "tests/e2e/x11_probe.h"

int main(int argc, char** argv) {
    const char* env = std::getenv("DISPLAY");
    const std::string display = env ? env : "";
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "shot" && argc == 3) {
            std::string error;
            if (!platform::gdi::WriteImage(e2e::Screenshot(display), argv[2], error)) {
                std::fprintf(stderr, "velkaris-x11probe: %s\n", error.c_str());
                return 1;
            }
            return 0;
        }
        if (command == "set-root" && argc == 3) {
            std::string error;
            auto picture = platform::gdi::ReadImage(argv[2], error);
            if (!picture) {
                std::fprintf(stderr, "velkaris-x11probe: %s\n", error.c_str());
                return 1;
            }
            e2e::SetRootPicture(display, *picture);
            return 0;
        }
        if (command == "set-root-pattern" && argc == 4) {
            e2e::SetRootPicture(display, e2e::TestPattern(std::atoi(argv[2]), std::atoi(argv[3])));
            return 0;
        }
        if (command == "black-share" && argc == 2) {
            const auto shot = e2e::Screenshot(display);
            const auto& pixels = shot.pixels();
            const auto black =
                std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
            std::printf("%.3f\n", pixels.empty() ? 0.0 : static_cast<double>(black) / pixels.size());
            return 0;
        }
        if ((command == "window" && argc == 4) || (command == "input-window" && argc == 3)) {
            int w = 0, h = 0, x = 0, y = 0;
            if (std::sscanf(argv[2], "%dx%d+%d+%d", &w, &h, &x, &y) != 4) throw std::runtime_error("bad geometry");
            const bool inputOnly = command == "input-window";
            e2e::ShowWindow(
                display, e2e::Box{x, y, x + w, y + h}, inputOnly ? 0 : std::strtoul(argv[3], nullptr, 16),
                [](unsigned long id) {
                    std::printf("window 0x%lx\n", id);
                    std::fflush(stdout);
                },
                inputOnly);
            return 0;
        }
        if (command == "compositing-manager" && argc == 2) {
            e2e::HoldCompositingSelection(display, [](unsigned long id) {
                std::printf("window 0x%lx\n", id);
                std::fflush(stdout);
            });
            return 0;
        }
        if (command == "wait-window" && argc == 3) {
            const auto start = std::chrono::steady_clock::now();
            if (!e2e::WaitForWindow(display, std::chrono::milliseconds(std::atol(argv[2])))) return 1;
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("%lld\n", static_cast<long long>(took.count()));
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaris-x11probe: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: velkaris-x11probe shot FILE | set-root IMAGE | wait-window MS | black-share |\n"
                 "       set-root-pattern W H | window WxH+X+Y RGB | input-window WxH+X+Y |\n"
                 "       compositing-manager\n");
    return 2;
}
