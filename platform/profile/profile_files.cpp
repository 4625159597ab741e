#include "platform/profile/profile_files.h"

#include <string>

#include "platform/kernel/output_file.h"

namespace platform {

bool ReplaceFile(const std::filesystem::path& path, std::string_view text) {
    std::string error;
    auto out = OutputFile::create(path, error);
    if (!out) return false;
    out->setNewFileMode(0600);
    out->write(text);
    return out->commit(error);
}

}  // namespace platform
