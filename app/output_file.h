// Writing a file the user asked for (a picture, a recording).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to `path` in full; false with the reason in `error`.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
