// A run as an animated lossless WebP: one frame for each presented change,
// each shown until the next one came, as the run's clock timed them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/embedding.h"

class WebpRecorder {
public:
    // `effort`: the lossless coder's effort, 0 (fastest) to 9 (smallest).
    // A saver's frames are flat colours and lines, which even 0 packs well;
    // 1 packs them some 20 to 35 % tighter at two to five times the time
    // (bench/record_speed.sh).
    explicit WebpRecorder(int effort);
    ~WebpRecorder();
    WebpRecorder(const WebpRecorder&) = delete;
    WebpRecorder& operator=(const WebpRecorder&) = delete;

    // The screen as presented at `milliseconds` of the run's clock. The
    // first frame sets the picture's size; a frame of another size (a
    // window that took a new size) is left out. Several presents at one
    // time make one frame, the last of them; a screen as the frame before
    // makes none, that frame lasts longer.
    void add(const platform::gdi::Surface& screen, uint32_t milliseconds);
    // Frames taken so far (the one still open included): the file's count.
    int frames() const { return frames_; }

    // The frames are held in memory until finish(). Once the program's
    // memory in use has grown by more than `bytes` since the first frame,
    // the recording is full: later frames are left out, and what was taken
    // can still be finished (the file takes about as much again).
    void setMemoryAllowance(uint64_t bytes) { allowance_ = bytes; }
    bool full() const { return full_; }

    // Closes the animation, the last frame shown for `lastDuration` ms, and
    // gives the bytes of the file; nothing, with the reason, on failure.
    std::optional<std::vector<uint8_t>> finish(uint32_t lastDuration, std::string& error);

private:
    bool encodePending(std::string& error);
    struct Encoder;
    int effort_;
    std::unique_ptr<Encoder> encoder_;
    platform::gdi::Surface pending_;
    std::optional<uint32_t> pendingAt_;
    platform::gdi::Surface shown_;  // the last frame encoded
    bool shownAny_ = false;
    uint32_t firstAt_ = 0;
    uint32_t lastAt_ = 0;  // the time of the last screen taken
    int frames_ = 0;
    std::string error_;
    uint64_t allowance_ = 0;  // none
    uint64_t residentAtStart_ = 0;
    bool full_ = false;
};

// How many frames an animated WebP holds; nothing when the bytes are none.
std::optional<int> WebpFrameCount(const std::vector<uint8_t>& bytes);
