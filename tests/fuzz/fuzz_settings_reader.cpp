// The settings file as read: any bytes, looked up by the names the saver
// uses and by names taken from the file itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/profile/ini_document.h"

namespace ini = platform::ini;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view section : {"Screen Saver.Velkaris Varo1 Fac", "Screen Saver.Velkaris", "ScreenSaver"})
        for (std::string_view key : {"Speed", "usedObjects", "PWProtected", "introType", "Password"})
            if (auto value = ini::FindValue(text, section, key)) ini::IntegerValue(*value);
    for (std::string_view section : ini::SectionNames(text)) {
        // Every name listed is found again, with a value for each of its keys.
        for (std::string_view key : ini::KeyNames(text, section))
            if (!ini::FindValue(text, section, key)) __builtin_trap();
    }
    return 0;
}
