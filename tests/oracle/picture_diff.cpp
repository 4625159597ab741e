// picture_diff A B: counts the pixels in which two pictures (PNG or PPM)
// differ; prints "N of M pixels differ" and exits 0 when none do, 1 when
// some do, 2 when a picture cannot be read or the sizes differ.
#include <cstdio>
#include <string>

#include "platform/gdi/image_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_diff A B\n");
        return 2;
    }
    std::string error;
    auto a = platform::gdi::ReadImage(argv[1], error);
    if (!a) {
        std::fprintf(stderr, "picture_diff: %s\n", error.c_str());
        return 2;
    }
    auto b = platform::gdi::ReadImage(argv[2], error);
    if (!b) {
        std::fprintf(stderr, "picture_diff: %s\n", error.c_str());
        return 2;
    }
    if (a->width() != b->width() || a->height() != b->height()) {
        std::fprintf(stderr, "picture_diff: sizes differ: %dx%d and %dx%d\n", a->width(), a->height(), b->width(),
                     b->height());
        return 2;
    }
    long long differ = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x)
            if (a->at(x, y) != b->at(x, y)) {
                if (differ++ == 0) firstX = x, firstY = y;
            }
    long long total = static_cast<long long>(a->width()) * a->height();
    std::printf("%lld of %lld pixels differ", differ, total);
    if (differ) std::printf(" (first at %d,%d)", firstX, firstY);
    std::printf("\n");
    return differ ? 1 : 0;
}
