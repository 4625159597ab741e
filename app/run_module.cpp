#include "app/run_module.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hack_mode.h"
#include "app/input_script.h"
#include "app/instance_lock.h"
#include "app/memory_use.h"
#include "app/record_progress.h"
#include "app/run_settings.h"
#include "app/saver_arguments.h"
#include "app/saver_command.h"
#include "app/stop_signals.h"
#include "app/webp_recorder.h"
#include "framework/startup.h"
#include "platform/api/embedding.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

namespace {

// A headless run without --ticks ends after this many ticks.
constexpr long kDefaultHeadlessTicks = 100;

bool EndsWith(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    return lstrcmpi(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

// An output the run cannot write is told at once, before the run starts,
// and creates nothing.
bool CheckOutput(const char* option, const std::string& path) {
    if (path.empty()) return true;
    std::string why = platform::CheckOutputTarget(path);
    if (why.empty()) return true;
    std::fprintf(stderr, "velkaris: %s: %s\n", option, why.c_str());
    return false;
}

// The hosts a run can have; the desktop owns the one in use, these point
// into it.
struct Hosts {
    platform::HeadlessHost* headless = nullptr;
    platform::RecordingHost* recording = nullptr;
};

// What the host options ask the screen to be.
platform::HostRequest HostRequestFor(const HostOptions& options, const HackChoice& hack) {
    using Screen = platform::HostRequest::Screen;
    platform::HostRequest request;
    request.desktopImage = options.desktopImage;
    if (options.clock) request.calendarStart = *options.clock;
    if (options.headless) {
        request.screen = Screen::Memory;
        request.size = std::make_pair(options.headless->width, options.headless->height);
    } else if (hack.hack) {
        request.screen = Screen::ForeignWindow;
        request.window = hack.window;
    } else {
        // The dialogs of configuration mode are windows of the desktop, each
        // of its own, and belong to the window of the settings that asked
        // for them (/c:HWND); the saver, a run in one window or one
        // recorded, is one screen.
        const bool apart = !IsSaverCommand(options.commandLine) && !options.windowed && options.record.empty();
        request.screen = apart ? Screen::DesktopWindows : Screen::Display;
        if (apart) request.owner = DialogOwnerOf(options.commandLine);
        if (options.windowed) request.size = std::make_pair(options.windowed->width, options.windowed->height);
    }
    return request;
}

// The help file lies beside the program in the build, and once installed
// in the data folder, found from the program's folder (bin/../share/velkaris;
// on Windows the folder velkaris beside the program): the installation can
// be anywhere. The program is the file itself, not a link to it
// (xscreensaver's folder holds one).
std::vector<std::filesystem::path> HelpFolders() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path program = platform::ProgramFolder();
    if (program.empty()) return folders;
    folders.push_back(program);
    folders.push_back((program / VELKARIS_DATA_FROM_PROGRAM).lexically_normal());
    return folders;
}

// The file of the `part`th recording of a run in a window that took new
// sizes: NAME.webp, then NAME-2.webp, NAME-3.webp and so on.
std::string RecordingPartPath(const std::string& path, int part) {
    if (part <= 1) return path;
    const size_t dot = path.size() - std::string(".webp").size();
    return path.substr(0, dot) + "-" + std::to_string(part) + path.substr(dot);
}

// A time of the run's clock as minutes and seconds, "12:05".
std::string RunTime(uint32_t milliseconds) {
    const uint32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

// The recording of a run: frames as the host presents them, progress on the
// terminal, the file written at the end.
class RunRecording {
public:
    // A run on a display is encoded as it goes, fast enough to keep up with
    // its timer; a headless one has the time to pack its frames tighter.
    RunRecording(std::string path, long totalTicks, bool headless)
        : path_(std::move(path)), recorder_(headless ? 1 : 0), progress_(totalTicks) {
        // The frames may take a third of what the memory allows (when that
        // can be told): the file is made in memory at the end and takes
        // about as much again.
        if (const uint64_t available = AvailableBytes())
            recorder_.setMemoryAllowance(std::max<uint64_t>(available / 3, 1));
    }

    void frame(const platform::gdi::Surface& screen, uint32_t milliseconds) {
        if (recorder_.full()) return;
        if (last_ && milliseconds != *last_) lastDelay_ = milliseconds - *last_;
        last_ = milliseconds;
        recorder_.add(screen, milliseconds);
        if (recorder_.full()) {
            progress_.clear();
            std::fprintf(stderr,
                         "velkaris: recording stopped at %s of the run: more would not fit in memory; "
                         "%s will hold the run up to there\n",
                         RunTime(*last_).c_str(), path_.c_str());
        }
        progress_.update(ticks_, recorder_.frames());
    }
    void tick() { progress_.update(++ticks_, recorder_.frames()); }
    int frames() const { return recorder_.frames(); }

    // The run was asked to end before its time: the file ends there.
    void stoppedBy(const char* signal) {
        progress_.clear();
        std::fprintf(stderr, "velkaris: stopped by %s at tick %ld; the recording ends there\n", signal, ticks_);
    }

    // Writes the file; the last frame lasts as long as the one before it.
    bool finish(std::string& error) {
        progress_.update(ticks_, recorder_.frames(), true);
        progress_.clear();
        auto bytes = recorder_.finish(lastDelay_, error);
        if (!bytes) return false;
        auto file = platform::OutputFile::create(path_, error);
        if (!file) return false;
        file->write(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!file->commit(error)) return false;
        const int frames = WebpFrameCount(*bytes).value_or(recorder_.frames());
        std::fprintf(stderr, "velkaris: wrote %s: %d %s, %zu bytes\n", path_.c_str(), frames,
                     frames == 1 ? "frame" : "frames", bytes->size());
        return true;
    }

private:
    std::string path_;
    WebpRecorder recorder_;
    RecordProgress progress_;
    long ticks_ = 0;
    std::optional<uint32_t> last_;
    uint32_t lastDelay_ = 100;
};

}  // namespace

int RunModule(const HostOptions& options) {
    auto& desktop = platform::TheDesktop();
    const HackChoice hack = ChooseHackWindow(options, std::getenv("XSCREENSAVER_WINDOW"));
    if (!hack.error.empty()) {
        std::fprintf(stderr, "%s\n", hack.error.c_str());
        return 2;
    }
    std::string commandLine = options.commandLine;
    if (hack.hack) {
        std::string error;
        commandLine = HackCommandLine(options.commandLine, error);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    // The configuration dialog would show them and then save nothing on OK.
    for (const RunSetting& setting : kRunSettings) {
        if (!(options.*setting.value) || IsSaverCommand(commandLine)) continue;
        std::fprintf(stderr,
                     "velkaris: %s is for a run of the saver (/s); the configuration dialog changes "
                     "control.ini itself\n",
                     setting.option);
        return 2;
    }
    if (!options.frame.empty() && !options.headless) {
        std::fprintf(stderr, "velkaris: --frame goes with --headless\n");
        return 2;
    }
    if (!options.record.empty() && !EndsWith(options.record, ".webp")) {
        std::fprintf(stderr, "velkaris: --record writes an animated WebP: give a name ending in .webp, not %s\n",
                     options.record.c_str());
        return 2;
    }
    if (!CheckOutput("--trace", options.trace) || !CheckOutput("--frame", options.frame) ||
        !CheckOutput("--record", options.record))
        return 2;
    if (!options.configDir.empty()) desktop.profiles().setFolder(options.configDir);
    // The saver writes from inside a timer tick; the dialogs when a person
    // pressed OK, who can wait for another writer a while longer.
    if (!IsSaverCommand(commandLine)) desktop.profiles().setLockTimeout(platform::ProfileStore::kDialogLockTimeout);
    desktop.setHelpFolders(HelpFolders());

    std::string error;
    std::vector<ScriptedInput> script;
    if (!options.input.empty()) {
        auto read = ReadInputScript(options.input, error);
        if (!read) {
            std::fprintf(stderr, "velkaris: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*read);
    }
    Hosts hosts;
    platform::MadeHost made = platform::MakeHost(HostRequestFor(options, hack), error);
    std::unique_ptr<platform::Host> host = std::move(made.host);
    hosts.headless = made.headless;
    if (!host) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return options.headless ? 2 : 1;
    }
    for (const ScriptedInput& input : script) hosts.headless->schedule(input.at, input.event);
    script = {};
    const long tickLimit = hosts.headless ? options.ticks.value_or(kDefaultHeadlessTicks) : 0;
    std::optional<RunRecording> recording;
    if (!options.record.empty()) {
        // Only the saver's window has the ticks that end a headless run.
        const long recordedTicks = IsSaverCommand(commandLine) ? tickLimit : 0;
        recording.emplace(options.record, recordedTicks, hosts.headless != nullptr);
        auto recorder = std::make_unique<platform::RecordingHost>(
            std::move(host), [&](const platform::gdi::Surface& screen, uint32_t at) { recording->frame(screen, at); });
        hosts.recording = recorder.get();
        host = std::move(recorder);
    }
    desktop.setHost(std::move(host));

    // A running instance holds the lock, in either mode; any instance that
    // finds it taken has a previous instance (a saver then ends at once, the
    // configuration dialog opens all the same). A hack is one of the many
    // that xscreensaver runs (one on each monitor, one in its preview), and
    // a headless run is a preview or a test that shows nothing on the
    // desktop: neither takes the lock nor looks at it.
    const bool alone = hack.hack || hosts.headless;
    std::optional<InstanceLock> lock = alone ? std::nullopt : InstanceLock::Acquire(desktop.profiles().folder());
    const bool previousRuns = !alone && !lock.has_value();

    // A headless recording asked to stop (SIGTERM, Ctrl+C) is written with
    // what it holds; on a display the host turns these signals into the
    // end of the run itself.
    bool stopping = false;
    if (recording && hosts.headless) CatchStopSignals();

    InstallModuleResources();
    // The module's icon for the desktop's task bar, at whole multiples of its size.
    if (auto sizes = desktop.iconPictures(IDI_SAVER_ICON, {1, 2, 4}); !sizes.empty())
        desktop.host().setIcon(std::move(sizes));
    ApplyRunSettings(options);
    SHORT exitCode = 0;
    bool traceWritten = true;
    bool newSize = false;
    int recordingPart = 1;
    // A hack's window that takes a new size gets a fresh run at that size.
    do {
        desktop.StartFreshInstance();
        if (hosts.recording) hosts.recording->resume();
        const HINSTANCE instance = desktop.makeInstanceHandle();
        const HINSTANCE previous = previousRuns ? static_cast<HINSTANCE>(instance + 1) : 0;

        HWND saver = 0;
        long ticks = 0;
        auto& observers = desktop.observers();
        observers.topLevelCreated = [&](HWND window) {
            if (saver || lstrcmpi(desktop.classNameOf(window).c_str(), SAVER_CLASS_NAME) != 0) return;
            saver = window;
            RECT r;
            GetWindowRect(window, &r);
            if (!options.trace.empty() && desktop.trace().start(r.right - r.left, r.bottom - r.top, options.trace))
                desktop.trace().setWindow(window);
        };
        observers.timerDispatched = [&](HWND window) {
            // Asked to stop: the run ends here, as at its last tick.
            if (hosts.headless && StopSignal() && !stopping) {
                stopping = true;
                desktop.present();
                hosts.headless->requestQuit();
            }
            if (window != saver) return;
            ++ticks;
            if (recording) recording->tick();
            if (tickLimit <= 0 || ticks != tickLimit) return;
            // The picture of the last tick is shown before the run ends.
            desktop.present();
            hosts.headless->requestQuit();
        };

        std::string text = commandLine;
        exitCode = WinMain(instance, previous, text.data(), SW_SHOWNORMAL);
        traceWritten = desktop.trace().stop() && traceWritten;
        newSize = desktop.host().takeNewSize();
        // An animation has one size: the fresh run is recorded into a file
        // of its own (a run that showed nothing leaves none).
        if (newSize && recording && recording->frames() > 0) {
            if (!recording->finish(error)) {
                std::fprintf(stderr, "velkaris: %s\n", error.c_str());
                return 1;
            }
            recording.emplace(RecordingPartPath(options.record, ++recordingPart), tickLimit, false);
        }
    } while (newSize);
    // What the run showed goes at once, before the outputs are written.
    desktop.host().leave();

    // What the run was to write is written whole or not at all.
    if (!traceWritten) {
        std::fprintf(stderr, "velkaris: %s\n", desktop.trace().error().c_str());
        return 1;
    }
    if (stopping && recording) recording->stoppedBy(StopSignal() == SIGINT ? "SIGINT" : "SIGTERM");
    if (recording && !recording->finish(error)) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return 1;
    }
    if (hosts.headless && !options.frame.empty() &&
        !platform::gdi::WriteImage(hosts.headless->finalScreen(), options.frame, error)) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return 1;
    }
    return static_cast<unsigned short>(exitCode) & 0xFF;
}
