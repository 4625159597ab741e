// A PPM picture of any bytes, decoded as --desktop and --init read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto picture = platform::gdi::DecodePpm(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!picture && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
