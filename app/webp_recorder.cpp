#include "app/webp_recorder.h"

#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <bit>

#include "app/memory_use.h"

static_assert(std::endian::native == std::endian::little, "the frames are handed to the encoder as B, G, R, X bytes");

struct WebpRecorder::Encoder {
    Encoder(int width, int height, int effort) : width(width), height(height) {
        WebPAnimEncoderOptions options;
        WebPAnimEncoderOptionsInit(&options);
        options.anim_params.loop_count = 0;  // round and round, as a preview plays
        options.anim_params.bgcolor = 0xFF000000;
        options.allow_mixed = 0;
        encoder = WebPAnimEncoderNew(width, height, &options);
        WebPConfigInit(&config);
        WebPConfigLosslessPreset(&config, effort);
        config.exact = 1;
    }
    ~Encoder() {
        if (encoder) WebPAnimEncoderDelete(encoder);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    int width;
    int height;
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config{};
};

WebpRecorder::WebpRecorder(int effort) : effort_(effort) {}
WebpRecorder::~WebpRecorder() = default;

void WebpRecorder::add(const platform::gdi::Surface& screen, uint32_t milliseconds) {
    if (!error_.empty() || full_) return;
    if (!encoder_) {
        encoder_ = std::make_unique<Encoder>(screen.width(), screen.height(), effort_);
        firstAt_ = milliseconds;
        residentAtStart_ = ResidentBytes();
        if (!encoder_->encoder) {
            error_ = "cannot start the WebP encoder";
            return;
        }
    }
    if (screen.width() != encoder_->width || screen.height() != encoder_->height) return;
    if (pendingAt_ && *pendingAt_ == milliseconds) {
        pending_ = screen;
        return;
    }
    if (!encodePending(error_)) return;
    // The frames encoded so far are what grows: past the allowance the
    // recording takes no more.
    if (allowance_ && ResidentBytes() > residentAtStart_ + allowance_) {
        full_ = true;
        return;
    }
    lastAt_ = milliseconds;
    // A screen as the one shown before is no frame of its own: that one
    // lasts longer (as the encoder would merge them, so the count stays true).
    if (shownAny_ && screen.pixels() == shown_.pixels()) return;
    pending_ = screen;
    pendingAt_ = milliseconds;
    ++frames_;
}

bool WebpRecorder::encodePending(std::string& error) {
    if (!pendingAt_) return true;
    if (shownAny_ && pending_.pixels() == shown_.pixels()) {
        // Presents at one time that ended as the screen before them.
        pendingAt_.reset();
        --frames_;
        return true;
    }
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = pending_.width();
    picture.height = pending_.height();
    const auto* bytes = reinterpret_cast<const uint8_t*>(pending_.pixels().data());
    bool ok =
        WebPPictureImportBGRX(&picture, bytes, pending_.width() * 4) &&
        WebPAnimEncoderAdd(encoder_->encoder, &picture, static_cast<int>(*pendingAt_ - firstAt_), &encoder_->config);
    WebPPictureFree(&picture);
    if (!ok) {
        error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_->encoder);
        return false;
    }
    std::swap(shown_, pending_);
    shownAny_ = true;
    pendingAt_.reset();
    return true;
}

std::optional<std::vector<uint8_t>> WebpRecorder::finish(uint32_t lastDuration, std::string& error) {
    if (!error_.empty()) {
        error = error_;
        return std::nullopt;
    }
    if (!encoder_ || frames_ == 0) {
        error = "the run showed nothing to record";
        return std::nullopt;
    }
    if (!encodePending(error)) return std::nullopt;
    const int end = static_cast<int>(lastAt_ - firstAt_ + std::max<uint32_t>(lastDuration, 1));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, end, nullptr) ||
        !WebPAnimEncoderAssemble(encoder_->encoder, &data)) {
        error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_->encoder);
        return std::nullopt;
    }
    // The frames go before the file is copied out, so that the two are
    // never held together with the copy.
    encoder_.reset();
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return bytes;
}

std::optional<int> WebpFrameCount(const std::vector<uint8_t>& bytes) {
    WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return std::nullopt;
    const int frames = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT));
    WebPDemuxDelete(demux);
    return frames;
}
