// Windows has no catalog of fonts that the program's face could be trusted
// to be in: the faces are the font files shipped in the program's data
// folder ("velkaris" beside the program), the same files the Linux build
// finds through fontconfig, so that the dialogs look the same.
#include "platform/kernel/file_system.h"
#include "platform/text/face_finder.h"

namespace platform::text {

std::unique_ptr<FaceFinder> SystemFaceFinder() { return FolderFaceFinder(ProgramFolder() / "velkaris"); }

}  // namespace platform::text
