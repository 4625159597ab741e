// The page's half of the browser host, written in JavaScript
// (browser_bridge.js): the canvas, the queue of the page's input and
// commands, waiting, and the page's local storage.
#pragma once

#include <cstdint>

namespace platform::web {

// One input event of the page, as the page queued it.
struct PageEvent {
    enum Type : int32_t { None, KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, FocusLost, FocusGained };
    enum Flags : int32_t { Shift = 1, Control = 2, Alt = 4, Repeat = 8 };
    int32_t type = None;
    int32_t x = 0;  // canvas pixels
    int32_t y = 0;
    int32_t button = 0;  // the MouseEvent's
    int32_t flags = 0;
    char key[32] = {};  // the KeyboardEvent's key and code, UTF-8
    char code[32] = {};
};

// What the page asks the module to do when no run is under way.
struct PageCommand {
    enum Kind : int32_t { None, Saver, Configuration, ShowDesktop, Picture, BuiltInPicture };
    int32_t kind = None;
    int32_t width = 0;  // the screen, in canvas pixels
    int32_t height = 0;
    // Picture: pixels R, G, B, A of that size, which the module now owns
    // (allocated with malloc by the page).
    uint8_t* pixels = nullptr;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
};

}  // namespace platform::web

extern "C" {
// The canvas takes this size (and is cleared).
void velkaris_canvas_size(int width, int height);
// A box of the frame (width x height, bytes R, G, B, A) goes to the canvas.
void velkaris_canvas_put(const uint8_t* frame, int width, int height, int x, int y, int w, int h);
void velkaris_pointer_visible(int visible);
// The next queued input, into `event`: 0 when there is none.
int velkaris_next_event(platform::web::PageEvent* event);
// The next queued command, into `command`: 0 when there is none.
int velkaris_next_command(platform::web::PageCommand* command);
// Gives the page control until input or a command is queued, or for at
// most `milliseconds` (a negative wait has no limit).
void velkaris_wait(int milliseconds);
// Gives the page control briefly: it may draw and queue input.
void velkaris_yield(void);
// The bytes stored under `key` (malloc'd, the module frees them) and their
// count, or null when nothing is stored there.
uint8_t* velkaris_storage_get(const char* key, int* length);
// Stores the bytes under `key`: 0 when the page's storage refused them.
int velkaris_storage_set(const char* key, const uint8_t* bytes, int length);
// Tells the page how a run ended (its exit code; -1: the page's parameters
// are wrong and nothing runs), or gives it a message for the user.
void velkaris_run_ended(int code);
void velkaris_report(const char* message);
}
