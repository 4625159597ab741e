// Windows has no catalog of fonts that the dialogs' face could be trusted
// to be in: the faces are the font files shipped in the program's data
// folder ("velkaris" beside the program), the same files the Linux build
// finds through fontconfig, so that the dialogs look the same.
#include "platform/kernel/file_system.h"
#include "platform/text/face_lookup.h"

namespace platform::text {

std::unique_ptr<FaceLookup> DefaultFaceLookup() {
    const std::u8string folder = (ProgramFolder() / "velkaris").u8string();
    return std::make_unique<FontFileLookup>(std::vector<std::string>{std::string(folder.begin(), folder.end())});
}

}  // namespace platform::text
