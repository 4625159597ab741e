// Overwriting memory that held a secret, in a way the compiler keeps.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

void SecureWipe(void* data, std::size_t size);
// Overwrites the whole buffer of the string (its capacity) and empties it.
void SecureWipe(std::string& text);

}  // namespace platform
