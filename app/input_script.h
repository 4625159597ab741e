// The input script of a headless run (--input): events at times of the
// virtual clock, so that a picture can be made of any dialog state.
//
//   # a comment; blank lines are skipped
//   500 key Tab            at 500 ms: a key (shift+Tab, alt+k, Return, F1, ...)
//   +100 type 1234         100 ms after the line before: typing a text
//   +100 click 300 200     a click (left unless "right" or "middle" follows)
//   +50 down 300 200       a button down, a move, a button up
//   +50 move 330 210
//   +50 up 330 210
//
// A '#' after a blank starts a comment too ("500 key Tab  # to OK"); within
// a word it is text ("type C#"). Times run from 0 to 2147483647 ms (written,
// or summed from +MS), the coordinates of the mouse from -32768 to 32767. A
// UTF-8 byte order mark at the start is skipped; in error lines control
// characters show escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/embedding.h"

struct ScriptedInput {
    uint32_t at = 0;  // milliseconds of the virtual clock
    platform::InputEvent event;
};

// The events of a script (UTF-8 text); nothing, with "NAME:LINE: reason" in
// `error`, when a line is not understood. `name` names the script in errors.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, const std::string& name,
                                                           std::string& error);

// Reads a script file (a regular file, at most 1 MB) and parses it.
std::optional<std::vector<ScriptedInput>> ReadInputScript(const std::string& path, std::string& error);
