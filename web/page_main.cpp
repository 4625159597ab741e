// The module in the page: it waits for the page's commands (show the
// desktop, a picture to start on, run the saver or the configuration
// dialog) and runs each as the desktop program runs, on the browser host.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "framework/startup.h"
#include "platform/api/embedding.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"
#include "web/page_options.h"

namespace {

// Where the module's file system keeps the settings and finds the help
// (the help file and the fonts are built into the module).
constexpr const char* kSettingsFolder = "/settings";
constexpr const char* kSettingsFile = "/settings/control.ini";
constexpr const char* kSettingsKey = "velkaris/control.ini";
constexpr const char* kHelpFolder = "/velkaris";

// Stores the settings file when it changed; tells the user once when the
// browser's storage takes it no longer.
void KeepSettings(platform::web::StoredFile& settings) {
    static bool told = false;
    if (settings.store() || told) return;
    told = true;
    velkaris_report(
        "Die Einstellungen konnten nicht im Browser gespeichert werden (der Speicher ist voll oder "
        "abgeschaltet); sie gelten nur bis zum Schlie\xC3\x9F"
        "en der Seite.");
}

platform::web::PageCommand NextCommand() {
    platform::web::PageCommand command;
    while (!velkaris_next_command(&command)) velkaris_wait(-1);
    return command;
}

// The page's picture (bytes R, G, B, A) as a surface; the page's memory freed.
platform::gdi::Surface PictureFrom(platform::web::PageCommand& command) {
    platform::gdi::Surface picture(command.pictureWidth, command.pictureHeight);
    const uint8_t* p = command.pixels;
    for (int y = 0; y < command.pictureHeight; ++y)
        for (int x = 0; x < command.pictureWidth; ++x, p += 4)
            picture.row(y)[x] =
                static_cast<platform::gdi::Pixel>(p[0]) << 16 | static_cast<platform::gdi::Pixel>(p[1]) << 8 | p[2];
    std::free(command.pixels);
    command.pixels = nullptr;
    return picture;
}

// One run of the module in a screen of that size; its exit code.
int Run(const PageOptions& options, bool saver, int width, int height, const platform::gdi::Surface& picture,
        platform::web::StoredFile& settings) {
    auto& desktop = platform::TheDesktop();
    desktop.StartFreshInstance();
    platform::web::WebHostOptions hostOptions;
    hostOptions.width = width;
    hostOptions.height = height;
    hostOptions.virtualClock = options.ticks.has_value();
    if (options.clock) hostOptions.calendarStart = *options.clock;
    hostOptions.desktopPicture = picture;
    hostOptions.beforeWait = [&settings] { KeepSettings(settings); };
    auto host = std::make_unique<platform::web::WebHost>(std::move(hostOptions));
    platform::web::WebHost* web = host.get();
    desktop.setHost(std::move(host));

    // The settings of the URL are for the saver's runs; the dialog shows
    // and changes the file's. The saver writes from inside a timer tick,
    // the dialogs when a person pressed OK.
    desktop.profiles().clearOverrides();
    if (saver) ApplyRunSettings(options.run);
    desktop.profiles().setLockTimeout(saver ? platform::ProfileStore::kLockTimeout
                                            : platform::ProfileStore::kDialogLockTimeout);

    HWND saverWindow = 0;
    long ticks = 0;
    auto& observers = desktop.observers();
    observers.topLevelCreated = [&](HWND window) {
        if (!saverWindow && lstrcmpi(desktop.classNameOf(window).c_str(), SAVER_CLASS_NAME) == 0) saverWindow = window;
    };
    observers.timerDispatched = [&](HWND window) {
        if (window != saverWindow || !options.ticks || ++ticks != *options.ticks) return;
        // The picture of the last tick is shown before the run ends.
        desktop.present();
        web->requestQuit();
    };
    const HINSTANCE instance = desktop.makeInstanceHandle();
    std::string text = saver ? "/s" : "/c";
    const int code = WinMain(instance, 0, text.data(), SW_SHOWNORMAL);
    KeepSettings(settings);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The module's file system starts with a umask that leaves new files
    // no permissions at all; a desktop session's is 022.
    ::umask(022);
    const PageParse parse = ParsePageParameters(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& name : parse.unknown)
        std::fprintf(stderr,
                     "velkaris: the page takes no parameter %s (it takes mode, size, clock, speed, figures, "
                     "intro, ticks and frame)\n",
                     name.c_str());
    if (!parse.options) {
        velkaris_report(parse.error.c_str());
        velkaris_run_ended(-1);
        return 2;
    }
    const PageOptions& options = *parse.options;
    auto& desktop = platform::TheDesktop();
    desktop.profiles().setFolder(kSettingsFolder);
    platform::web::StoredFile settings(kSettingsFile, kSettingsKey);
    if (!settings.load())
        velkaris_report(
            "Die gespeicherten Einstellungen konnten nicht gelesen werden; es gelten die Voreinstellungen.");
    desktop.setHelpFolders({kHelpFolder});
    InstallModuleResources();

    platform::gdi::Surface picture;
    for (;;) {
        platform::web::PageCommand command = NextCommand();
        switch (command.kind) {
        case platform::web::PageCommand::Picture:
            picture = PictureFrom(command);
            break;
        case platform::web::PageCommand::BuiltInPicture:
            picture = platform::gdi::Surface();
            break;
        case platform::web::PageCommand::ShowDesktop:
            platform::web::WebHost::ShowPicture(picture, command.width, command.height);
            break;
        case platform::web::PageCommand::Saver:
        case platform::web::PageCommand::Configuration: {
            const bool saver = command.kind == platform::web::PageCommand::Saver;
            try {
                velkaris_run_ended(Run(options, saver, command.width, command.height, picture, settings));
            } catch (const std::bad_alloc&) {
                // The parts in between keep no exceptions: what they held
                // is lost, and the page has to start afresh.
                const std::string text = "Nicht genug Speicher f\xC3\xBCr einen Bildschirm von " +
                                         std::to_string(command.width) + "x" + std::to_string(command.height) +
                                         ". Bitte die Seite neu laden.";
                velkaris_report(text.c_str());
                velkaris_run_ended(-1);
                return 1;
            }
            break;
        }
        default:
            break;
        }
    }
}
