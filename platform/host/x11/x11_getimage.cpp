#include "platform/host/x11/x11_getimage.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/host/x11/x11_error_trap.h"
#include "platform/host/x11/x11_pixels.h"

extern char** environ;

namespace platform::x11 {

namespace {

constexpr const char* kHelperName = "xscreensaver-getimage";
// The helper names what it put on the window in this property: "desktop"
// for a grab, else the image file. It sets none for its colour bars.
constexpr const char* kImageNameProperty = "_SCREENSAVER_IMAGE_FILENAME";

bool IsProgram(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Starts the helper with the signals a new program expects: the host keeps
// its own end requests blocked, and a child must not inherit that.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return failed ? -1 : pid;
}

// Waits for the child to end; false (the child killed and reaped) when it
// takes too long or `cancelFd` becomes readable.
bool Finished(pid_t pid, std::chrono::milliseconds timeout, int cancelFd, bool& cancelled, int& status) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        pollfd p{cancelFd, POLLIN, 0};
        if (cancelFd >= 0 && ::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) cancelled = true;
        if (cancelFd < 0) ::usleep(10000);
        if (cancelled || std::chrono::steady_clock::now() >= end) break;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

bool HasProperty(Display* d, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got =
        XGetWindowProperty(d, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return got == Success && type != None;
}

}  // namespace

std::string FindImageHelper() {
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view dir = rest.substr(0, colon);
            if (!dir.empty() && IsProgram(std::filesystem::path(dir) / kHelperName))
                return (std::filesystem::path(dir) / kHelperName).string();
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* dir : {"/usr/libexec/xscreensaver", "/usr/lib/xscreensaver"})
        if (IsProgram(std::filesystem::path(dir) / kHelperName))
            return (std::filesystem::path(dir) / kHelperName).string();
    return {};
}

std::optional<gdi::Surface> GrabImageForWindow(Display* d, Window window, int width, int height,
                                               const std::string& helper, std::chrono::milliseconds timeout,
                                               int cancelFd, bool& cancelled) {
    cancelled = false;
    if (helper.empty() || width <= 0 || height <= 0) return std::nullopt;
    ErrorTrap trap;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes) || trap.failed(d)) return std::nullopt;
    const Atom imageName = XInternAtom(d, kImageNameProperty, False);
    // A name left by an earlier hack on the same window would tell of a
    // picture this run did not get.
    XDeleteProperty(d, window, imageName);
    const Pixmap pixmap = XCreatePixmap(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        static_cast<unsigned>(attributes.depth));
    if (trap.failed(d)) return std::nullopt;

    std::optional<gdi::Surface> picture;
    char windowId[32], pixmapId[32];
    std::snprintf(windowId, sizeof windowId, "0x%lx", window);
    std::snprintf(pixmapId, sizeof pixmapId, "0x%lx", pixmap);
    const pid_t pid = Spawn({helper, "--display", DisplayString(d), windowId, pixmapId});
    int status = 0;
    if (pid > 0 && Finished(pid, timeout, cancelFd, cancelled, status) && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0 && HasProperty(d, window, imageName)) {
        std::string error;
        picture = ReadDrawable(d, pixmap, *attributes.visual, gdi::Box{0, 0, width, height}, error);
    }
    XFreePixmap(d, pixmap);
    XSync(d, False);
    return picture;
}

}  // namespace platform::x11
