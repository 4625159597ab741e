#include "platform/gdi/image_file.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace platform::gdi {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    std::string tail = s.substr(s.size() - suffix.size());
    for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == suffix;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::optional<Surface> ReadPpm(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    auto token = [&]() {
        std::string t;
        char c;
        while (in.get(c)) {
            if (c == '#') {
                while (in.get(c) && c != '\n') {
                }
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!t.empty()) break;
                continue;
            }
            t += c;
        }
        return t;
    };
    if (token() != "P6") {
        error = path + " is not a binary PPM (P6) picture";
        return std::nullopt;
    }
    int w = 0, h = 0, max = 0;
    try {
        w = std::stoi(token());
        h = std::stoi(token());
        max = std::stoi(token());
    } catch (...) {
        error = path + " has a damaged PPM header";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || max != 255) {
        error = path + ": unsupported PPM size or depth";
        return std::nullopt;
    }
    Surface s(w, h);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) {
            error = path + " is cut short";
            return std::nullopt;
        }
        Pixel* out = s.row(y);
        for (int x = 0; x < w; ++x)
            out[x] = (static_cast<Pixel>(row[3 * x]) << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
    }
    return s;
}

bool WritePpm(const Surface& s, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "P6\n" << s.width() << " " << s.height() << "\n255\n";
    std::vector<unsigned char> row(static_cast<size_t>(s.width()) * 3);
    for (int y = 0; y < s.height(); ++y) {
        const Pixel* in = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            row[3 * x] = static_cast<unsigned char>(in[x] >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(in[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(in[x]);
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<Surface> ReadPng(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        error = path + ": unsupported picture size";
        return std::nullopt;
    }
    Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, s.pixels().data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    for (auto& p : s.pixels()) p &= 0x00FFFFFF;
    return s;
}

bool WritePng(const Surface& s, const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width());
    image.height = static_cast<png_uint_32>(s.height());
    image.format = PNG_FORMAT_BGRA;
    std::vector<Pixel> opaque(s.pixels());
    for (auto& p : opaque) p |= 0xFF000000u;
    if (!png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace

std::optional<Surface> ReadImage(const std::string& path, std::string& error) {
    if (EndsWith(path, ".ppm")) return ReadPpm(path, error);
    return ReadPng(path, error);
}

bool WriteImage(const Surface& surface, const std::string& path, std::string& error) {
    if (EndsWith(path, ".ppm")) return WritePpm(surface, path, error);
    return WritePng(surface, path, error);
}

}  // namespace platform::gdi
