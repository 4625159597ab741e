// make_start_picture W H OUT: writes the built-in desktop picture at that
// size, the picture a saver run starts on when no other is given.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/image_file.h"
#include "platform/host/builtin_picture.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_start_picture W H OUT\n");
        return 2;
    }
    auto picture = platform::BuiltInDesktopPicture(std::atoi(argv[1]), std::atoi(argv[2]));
    std::string error;
    if (!platform::gdi::WriteImage(picture, argv[3], error)) {
        std::fprintf(stderr, "make_start_picture: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
