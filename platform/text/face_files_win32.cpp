// Windows has no catalog of fonts that the dialogs' face could be trusted
// to be in: the faces are the font files shipped in the program's data
// folder ("velkaris" beside the program), the same files the Linux build
// finds through fontconfig, so that the dialogs look the same.
#include "platform/kernel/file_system.h"
#include "platform/text/face_lookup.h"

namespace platform::text {

std::unique_ptr<FaceLookup> DefaultFaceLookup() {
    return std::make_unique<FontFileLookup>(std::vector<std::string>{(ProgramFolder() / "velkaris").string()});
}

}  // namespace platform::text
