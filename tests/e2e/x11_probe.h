// Looking at and preparing an X display from a test: screenshots, the root
// window's picture, waiting for a window to show.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace e2e {

using platform::gdi::Box;
using platform::gdi::Surface;

// The whole screen of the display; throws when it cannot be read.
Surface Screenshot(const std::string& display);

// Makes `picture` the root window's background (the "desktop").
void SetRootPicture(const std::string& display, const Surface& picture);

// Fills a rectangle of the root window with an exact pixel value of the
// screen's own format.
void FillRoot(const std::string& display, const Box& box, unsigned long pixel);

// Sets the X resources of the display, as xrdb does (the root window's
// RESOURCE_MANAGER), to `resources`; removes them when empty.
void SetResources(const std::string& display, const std::string& resources);

// Puts keys with these keysym names (such as "adiaeresis") on unused key
// codes, so that typing them needs no change of the keyboard map meanwhile.
void AddKeys(const std::string& display, const std::vector<std::string>& keysyms);

// Waits until a top-level window is mapped and viewable; false on timeout.
bool WaitForWindow(const std::string& display, std::chrono::milliseconds timeout);

// Where the viewable top-level windows are on the screen, bottom first.
std::vector<Box> TopLevelWindows(const std::string& display);

// Shows a plain window of colour 0xRRGGBB on `box` of the screen, without
// a frame (or, `inputOnly`, an input-only window there, which shows
// nothing), tells its id, and keeps it until the process ends (returns only
// if the display goes).
void ShowWindow(const std::string& display, const Box& box, unsigned long rgb,
                const std::function<void(unsigned long)>& created, bool inputOnly = false);

// Holds the selection by which a compositing manager tells that it runs
// (with a window that never shows), tells that window's id, and keeps it
// until the process ends: the display then looks composited to its clients.
void HoldCompositingSelection(const std::string& display, const std::function<void(unsigned long)>& held);

// The bounds of the pixels in which two pictures of one size differ
// (empty when equal), and how many differ.
Box DifferenceBounds(const Surface& a, const Surface& b, long* count = nullptr);

}  // namespace e2e
