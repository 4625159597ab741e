#include "platform/api/desktop.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/graphics.h"
#include "platform/gdi/objects.h"
#include "platform/host/host.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/instance_data.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/registered_resources.h"
#include "platform/kernel/proc_instances.h"
#include "platform/profile/profile_store.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user/core/cursor.h"
#include "platform/user/core/window_core.h"
#include "platform/user/core/window_tree.h"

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
      windows_(std::make_unique<WindowTable>(*handles_)),
      cursor_(std::make_unique<Cursor>()),
      windowSystem_(std::make_unique<WindowSystem>(*handles_)) {}

Desktop::~Desktop() = default;

void Desktop::StartFreshInstance() {
    trace_->stop();
    windows_->reset();
    windowSystem_->reset();
    cursor_->reset();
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
    windowSystem_->screen().reset();
}

Host& Desktop::host() {
    if (!host_) {
        // A programming error of the caller: app/ (or a test) chooses the
        // host before anything reaches the screen, the clock or the input.
        std::fputs("velkaris: the platform was used before a host was set\n", stderr);
        std::abort();
    }
    return *host_;
}

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

InstanceDataRegistration::InstanceDataRegistration(InstanceDataInit init) {
    TheDesktop().instanceData().add(init);
}

}  // namespace platform
