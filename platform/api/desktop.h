// The one desktop object: every piece of platform state hangs off it, so a
// test can look at (or replace) the whole platform through one door. It
// makes each part and hands it the parts below it that it works with; only
// the facade's exported calls reach the parts through it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class FaultSwitchboard;
class HandleAllocator;
class ProcInstanceTable;
class RegisteredResources;
class ModuleRegistry;
class InstanceData;
class ProfileStore;
class GdiObjectTable;
class DcTable;
class TraceRecorder;
class WindowTree;
class Cursor;
class WindowCore;
class HelpEngine;
class Host;
struct WindowObservers;
namespace gdi {
class Graphics;
class Surface;
}  // namespace gdi

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    FaultSwitchboard& faults() { return *faults_; }
    HandleAllocator& handles() { return *handles_; }
    ProcInstanceTable& procInstances() { return *procInstances_; }
    RegisteredResources& resources() { return *resources_; }
    ModuleRegistry& modules() { return *modules_; }
    InstanceData& instanceData() { return *instanceData_; }
    ProfileStore& profiles() { return *profiles_; }
    GdiObjectTable& gdiObjects() { return *gdiObjects_; }
    DcTable& dcs() { return *dcs_; }
    gdi::Graphics& graphics() { return *graphics_; }
    TraceRecorder& trace() { return *trace_; }
    WindowCore& windowCore() { return *windowCore_; }
    HelpEngine& help() { return *help_; }
    WindowTree& windows();
    Cursor& cursor();
    // Where pixels and input go, chosen by the program's entry (or a test)
    // and handed in before the first window; using the platform before a
    // host is set is a programming error.
    Host& host();
    bool hasHost() const { return host_ != nullptr; }
    void setHost(std::unique_ptr<Host> host);
    // Composes the screen and hands what changed to the host.
    void present();

    // ---- for the program that embeds the platform
    // A fresh instance handle for the module.
    HINSTANCE makeInstanceHandle();
    // What the program may watch of the window manager.
    WindowObservers& observers();
    // Where the help engine looks for a help file named without a folder.
    void setHelpFolders(std::vector<std::filesystem::path> folders);
    // The class a window was made of; empty for no window.
    std::string classNameOf(HWND window);
    // The module's icon `id` at whole multiples of its size, its pixels
    // 0xAARRGGBB with alpha 0 or 255; none when the module has no such icon.
    std::vector<gdi::Surface> iconPictures(UINT id, std::initializer_list<int> scales);
    // A device context of the program's own on a surface (a replay of a
    // trace), and its end; 0 when none can be had.
    HDC openDc(gdi::Surface& surface);
    void closeDc(HDC dc);

    // Forget every window, object and device context and give the system's
    // globals their initial values again: a fresh run of the module, as if
    // the program had been started anew (module resources and the settings
    // folder stay).
    void StartFreshInstance();

private:
    std::unique_ptr<FaultSwitchboard> faults_;
    std::unique_ptr<HandleAllocator> handles_;
    std::unique_ptr<ProcInstanceTable> procInstances_;
    std::unique_ptr<RegisteredResources> resources_;
    std::unique_ptr<ModuleRegistry> modules_;
    std::unique_ptr<InstanceData> instanceData_;
    std::unique_ptr<ProfileStore> profiles_;
    std::unique_ptr<GdiObjectTable> gdiObjects_;
    std::unique_ptr<DcTable> dcs_;
    std::unique_ptr<TraceRecorder> trace_;
    std::unique_ptr<gdi::Graphics> graphics_;
    std::unique_ptr<WindowCore> windowCore_;
    std::unique_ptr<HelpEngine> help_;
    std::unique_ptr<Host> host_;
};

// The desktop the platform's functions work on.
Desktop& TheDesktop();
// Its window core, which the window manager's exported calls work on.
WindowCore& TheWindowCore();

}  // namespace platform
