// Renders the module's icon (resource 100) for the desktop, at build time:
//   velkaris-make-icons FOLDER
// writes FOLDER/hicolor/<N>x<N>/apps/velkaris.png for N = 32, 64, 128, 256
// for the icon theme of a Linux desktop;
//   velkaris-make-icons --ico FILE
// writes the same four pictures into one Windows icon file. Each pixel of
// the icon is a square, transparent where its mask lets through.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api/embedding.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

namespace {

// The icon as a PNG file's bytes; empty when it cannot be made.
std::string PngWithAlpha(const platform::gdi::Surface& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width());
    image.height = static_cast<png_uint_32>(pixels.height());
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.pixels().data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.pixels().data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.flush().good();
}

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// An icon file of PNG pictures: its directory (the count, then one entry
// of sixteen bytes each, a side of 256 written as 0), then the pictures.
std::string IconFile(const std::vector<std::pair<int, std::string>>& pictures) {
    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<uint16_t>(pictures.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const auto& [side, png] : pictures) {
        out.push_back(static_cast<char>(side >= 256 ? 0 : side));
        out.push_back(static_cast<char>(side >= 256 ? 0 : side));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bits per pixel
        Put32(out, static_cast<uint32_t>(png.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    for (const auto& picture : pictures) out += picture.second;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ico = argc == 3 && std::string(argv[1]) == "--ico";
    if (argc != 2 && !ico) {
        std::fprintf(stderr, "usage: velkaris-make-icons FOLDER | --ico FILE\n");
        return 2;
    }
    InstallModuleResources();
    const auto icons = platform::TheDesktop().iconPictures(IDI_SAVER_ICON, {1, 2, 4, 8});
    if (icons.empty()) {
        std::fprintf(stderr, "velkaris-make-icons: the module has no icon %d\n", IDI_SAVER_ICON);
        return 1;
    }
    std::vector<std::pair<int, std::string>> pictures;
    for (const platform::gdi::Surface& icon : icons) {
        pictures.emplace_back(icon.width(), PngWithAlpha(icon));
        if (ico) continue;
        const std::string size = std::to_string(icon.width());
        const auto folder = std::filesystem::path(argv[1]) / "hicolor" / (size + "x" + size) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const auto file = folder / "velkaris.png";
        if (error || !WriteBytes(file, pictures.back().second)) {
            std::fprintf(stderr, "velkaris-make-icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    if (ico && !WriteBytes(argv[2], IconFile(pictures))) {
        std::fprintf(stderr, "velkaris-make-icons: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
