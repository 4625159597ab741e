// Renders the module's icon (resource 100) for the desktop's icon theme, at
// build time:
//   velkaris-make-icons FOLDER
// writes FOLDER/hicolor/<N>x<N>/apps/velkaris.png for N = 32, 64, 128, 256,
// each pixel of the icon a square, transparent where its mask lets through.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/api/embedding.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

namespace {

bool WritePngWithAlpha(const platform::gdi::Surface& pixels, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width());
    image.height = static_cast<png_uint_32>(pixels.height());
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.pixels().data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkaris-make-icons FOLDER\n");
        return 2;
    }
    InstallModuleResources();
    const auto icons = platform::TheDesktop().iconPictures(IDI_SAVER_ICON, {1, 2, 4, 8});
    if (icons.empty()) {
        std::fprintf(stderr, "velkaris-make-icons: the module has no icon %d\n", IDI_SAVER_ICON);
        return 1;
    }
    for (const platform::gdi::Surface& icon : icons) {
        const std::string size = std::to_string(icon.width());
        const auto folder = std::filesystem::path(argv[1]) / "hicolor" / (size + "x" + size) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const auto file = (folder / "velkaris.png").string();
        if (error || !WritePngWithAlpha(icon, file)) {
            std::fprintf(stderr, "velkaris-make-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
