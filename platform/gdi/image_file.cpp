#include "platform/gdi/image_file.h"

#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/kernel/file_system.h"
#include "platform/kernel/output_file.h"

namespace platform::gdi {

namespace {

// A PPM of the largest accepted size, with room for its header.
constexpr size_t kMaxPictureFile = static_cast<size_t>(kMaxPictureSide) * kMaxPictureSide * 3 + 4096;

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    std::string tail = s.substr(s.size() - suffix.size());
    for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == suffix;
}

bool IsPpmName(const std::string& path) { return EndsWith(path, ".ppm"); }

// The header fields of a PPM: whitespace-separated decimal numbers, with
// comments from '#' to the end of the line.
class PpmHeader {
public:
    explicit PpmHeader(std::string_view bytes) : bytes_(bytes) {}

    std::string_view magic() {
        skip();
        size_t start = pos_;
        while (pos_ < bytes_.size() && !IsSpace(bytes_[pos_])) ++pos_;
        return bytes_.substr(start, pos_ - start);
    }
    // A number of at most six digits, or -1.
    int number() {
        skip();
        int value = 0, digits = 0;
        while (pos_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[pos_]))) {
            if (++digits > 6) return -1;
            value = value * 10 + (bytes_[pos_++] - '0');
        }
        return digits ? value : -1;
    }
    // The pixels start after the one whitespace byte that ends the header.
    bool endOfHeader() {
        if (pos_ >= bytes_.size() || !IsSpace(bytes_[pos_])) return false;
        ++pos_;
        return true;
    }
    size_t position() const { return pos_; }

private:
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    void skip() {
        while (pos_ < bytes_.size()) {
            if (bytes_[pos_] == '#') {
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
            } else if (IsSpace(bytes_[pos_])) {
                ++pos_;
            } else {
                break;
            }
        }
    }
    std::string_view bytes_;
    size_t pos_ = 0;
};

bool WritePpm(const Surface& s, OutputFile& out) {
    out.write("P6\n" + std::to_string(s.width()) + " " + std::to_string(s.height()) + "\n255\n");
    std::string row(static_cast<size_t>(s.width()) * 3, '\0');
    for (int y = 0; y < s.height(); ++y) {
        const Pixel* in = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            row[3 * x] = static_cast<char>(in[x] >> 16);
            row[3 * x + 1] = static_cast<char>(in[x] >> 8);
            row[3 * x + 2] = static_cast<char>(in[x]);
        }
        out.write(row);
    }
    return true;
}

// libpng's output goes to the file's own buffered writes, which keep the
// reason of the first that failed; libpng is not told of a failure and
// writes on into nothing.
void PngWrite(png_structp png, png_bytep bytes, size_t size) {
    static_cast<OutputFile*>(png_get_io_ptr(png))->write(std::string_view(reinterpret_cast<const char*>(bytes), size));
}
void PngFlush(png_structp) {}
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// An 8-bit RGBA file of the opaque picture, sRGB, written row by row: the
// file libpng's simplified writer makes of it, without a copy of the
// whole picture. Nothing of C++ lives between setjmp and libpng's errors
// but the row, made before.
bool WritePng(const Surface& s, OutputFile& out, std::string& error) {
    std::vector<png_byte> row(static_cast<size_t>(s.width()) * sizeof(Pixel));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error.empty()) error = "out of memory";
        return false;
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width()), static_cast<png_uint_32>(s.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    png_set_bgr(png);  // little-endian 0xAARRGGBB words are B, G, R, A
    for (int y = 0; y < s.height(); ++y) {
        const Pixel* in = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            const Pixel opaque = in[x] | 0xFF000000u;
            std::memcpy(row.data() + static_cast<size_t>(x) * sizeof(Pixel), &opaque, sizeof opaque);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<Surface> DecodePpm(std::string_view bytes, std::string& error) {
    PpmHeader header(bytes);
    if (header.magic() != "P6") {
        error = "not a binary PPM (P6) picture";
        return std::nullopt;
    }
    const int w = header.number();
    const int h = header.number();
    const int max = header.number();
    if (w < 0 || h < 0 || max < 0 || !header.endOfHeader()) {
        error = "a damaged PPM header";
        return std::nullopt;
    }
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide || max != 255) {
        error = "an unsupported PPM size or depth";
        return std::nullopt;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    if (bytes.size() - header.position() < rowBytes * static_cast<size_t>(h)) {
        error = "the picture is cut short";
        return std::nullopt;
    }
    Surface s(w, h);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + header.position());
    for (int y = 0; y < h; ++y) {
        Pixel* out = s.row(y);
        for (int x = 0; x < w; ++x, in += 3)
            out[x] = (static_cast<Pixel>(in[0]) << 16) | (static_cast<Pixel>(in[1]) << 8) | in[2];
    }
    return s;
}

std::optional<Surface> DecodePng(std::string_view bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        error = "an unsupported picture size";
        return std::nullopt;
    }
    // Compressed rows hold at most about 8 * 1032 pixels per byte (1-bit
    // pixels at deflate's best ratio): a file too short for the size it
    // claims is refused before its screen-sized surface is made.
    constexpr uint64_t kMostPixelsPerByte = 10000;
    if (uint64_t{image.width} * image.height > uint64_t{bytes.size()} * kMostPixelsPerByte) {
        png_image_free(&image);
        error = "the picture is cut short";
        return std::nullopt;
    }
    Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, s.pixels().data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    for (auto& p : s.pixels()) p &= 0x00FFFFFF;
    return s;
}

std::optional<Surface> ReadImage(const std::string& path, std::string& error) {
    FileText file = ReadWholeFile(path, kMaxPictureFile);
    if (file.status != FileText::Status::Read) {
        error = WhyNotRead(file, path);
        return std::nullopt;
    }
    std::string why;
    auto picture = IsPpmName(path) ? DecodePpm(file.text, why) : DecodePng(file.text, why);
    if (!picture) error = "cannot read " + path + ": " + why;
    return picture;
}

bool WriteImage(const Surface& surface, const std::string& path, std::string& error) {
    auto out = OutputFile::create(path, error);
    if (!out) return false;
    std::string why;
    if (!(IsPpmName(path) ? WritePpm(surface, *out) : WritePng(surface, *out, why))) {
        // The encoder says only that a write failed; the file says why.
        error = out->writeError();
        if (error.empty()) error = "cannot write " + path + ": " + why;
        return false;
    }
    return out->commit(error);
}

}  // namespace platform::gdi
