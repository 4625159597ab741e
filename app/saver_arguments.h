// The arguments with which a desktop's screen saver settings start a saver
// besides "/s" and "/c": the preview, "/p HWND" (or "-p", "/p:HWND"), and
// the configuration dialog for a window of the settings, "/c:HWND".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether the word asks for the preview ("/p", "-p", "/p:HWND", any case).
bool IsPreviewRequest(const std::string& word);

// The window that the preview request at the start of `words` names: the
// number after "/p:" or the word after "/p". Nothing, with one line for the
// user in `error`, when there is none or more follows.
std::optional<uint32_t> PreviewWindowOf(const std::vector<std::string>& words, std::string& error);

// The window that "/c:HWND" (or "-c:HWND", "c:HWND") names; 0 for any other
// command-line text.
uint32_t DialogOwnerOf(const std::string& commandLine);
