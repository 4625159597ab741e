#include "platform/api/desktop.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/graphics.h"
#include "platform/gdi/objects.h"
#include "platform/host/host.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/instance_data.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/proc_instances.h"
#include "platform/kernel/registered_resources.h"
#include "platform/profile/profile_store.h"
#include "platform/text/icon_pictures.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/icon_table.h"
#include "platform/user/core/system_menu.h"
#include "platform/user/core/window_core.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/help/help_engine.h"

namespace platform {

Desktop::Desktop()
    : faults_(std::make_unique<FaultSwitchboard>()),
      handles_(std::make_unique<HandleAllocator>()),
      procInstances_(std::make_unique<ProcInstanceTable>()),
      resources_(std::make_unique<RegisteredResources>()),
      modules_(std::make_unique<ModuleRegistry>(*handles_)),
      instanceData_(std::make_unique<InstanceData>()),
      profiles_(std::make_unique<ProfileStore>()),
      gdiObjects_(std::make_unique<GdiObjectTable>(*handles_)),
      dcs_(std::make_unique<DcTable>(*handles_, *gdiObjects_)),
      trace_(std::make_unique<TraceRecorder>()),
      graphics_(std::make_unique<gdi::Graphics>(*dcs_, *gdiObjects_, *trace_, *faults_)),
      windowCore_(std::make_unique<WindowCore>(
          WindowCoreParts{*handles_, *faults_, *procInstances_, *resources_, *modules_, *graphics_, *trace_})),
      help_(std::make_unique<HelpEngine>()) {
    // The system's classes, each drawn by the part it comes from.
    WindowCore& core = *windowCore_;
    for (WindowClass& c : user::ControlClasses(core)) core.classes().add(std::move(c));
    core.classes().add(user::DialogClass(core));
    core.classes().add(user::MenuClass(core));
    core.classes().add(user::HelpWindowClass(core, *help_));
}

Desktop::~Desktop() = default;

WindowTree& Desktop::windows() { return windowCore_->windows(); }
Cursor& Desktop::cursor() { return windowCore_->cursor(); }

void Desktop::StartFreshInstance() {
    trace_->stop();
    windowCore_->reset();
    help_->reset();
    dcs_->reset();
    procInstances_->reset();
    faults_->reset();
    handles_->reset();
    modules_->reclaimHandles();
    gdiObjects_->reset();
    instanceData_->initialiseAll();
}

void Desktop::setHost(std::unique_ptr<Host> host) {
    if (host) host_ = std::move(host);
    windowCore_->setHost(host_.get());
}

Host& Desktop::host() { return windowCore_->host(); }

void Desktop::present() { user::Present(*windowCore_); }

HINSTANCE Desktop::makeInstanceHandle() { return handles_->allocate(); }

WindowObservers& Desktop::observers() { return windowCore_->observers(); }

void Desktop::setHelpFolders(std::vector<std::filesystem::path> folders) { help_->setFolders(std::move(folders)); }

std::string Desktop::classNameOf(HWND window) {
    const Window* w = windowCore_->find(window);
    return w ? w->className : std::string();
}

std::vector<gdi::Surface> Desktop::iconPictures(UINT id, std::initializer_list<int> scales) {
    std::vector<gdi::Surface> pictures;
    if (const ICONRESOURCE* icon = resources_->findIcon(id))
        for (int scale : scales) pictures.push_back(text::IconWithAlpha(IconImageFrom(*icon, scale)));
    return pictures;
}

HDC Desktop::openDc(gdi::Surface& surface) {
    gdi::DrawTarget target;
    target.surface = &surface;
    target.clip = gdi::Box{0, 0, surface.width(), surface.height()};
    return dcs_->open(target);
}

void Desktop::closeDc(HDC dc) { dcs_->close(dc); }

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

WindowCore& TheWindowCore() { return TheDesktop().windowCore(); }

InstanceDataRegistration::InstanceDataRegistration(InstanceDataInit init) { TheDesktop().instanceData().add(init); }

}  // namespace platform
