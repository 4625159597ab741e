// The tests' new files get the permissions a desktop session gives them:
// the module's file system starts with a umask of 0777.
#include <sys/stat.h>

namespace {
const mode_t kDesktopUmask = ::umask(022);
}  // namespace
