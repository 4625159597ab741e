// The fault-injection switchboard: every platform operation that can fail
// asks it first, so a test can make any of them fail on purpose.
#pragma once

#include <map>

namespace platform {

enum class Fault {
    MakeProcInstance,
    SetTimer,
    RegisterClass,
    CreateWindowEx,
    RegisterWindowMessage,
    WinHelp,
    CreatePen,
    CreateSolidBrush,
    CreateBrushIndirect,
    GetDC,
    DialogBox,
    LoadString,
    LoadIcon,
    SetWindowsHook,
    WritePrivateProfileString,
};

class FaultSwitchboard {
public:
    // Make the operation fail `times` times (negative: always) after letting
    // `skip` calls succeed.
    void arm(Fault fault, int times = -1, int skip = 0) { armed_[fault] = {skip, times}; }
    void disarm(Fault fault) { armed_.erase(fault); }
    void reset() { armed_.clear(); }

    // Called by the operation: true when this call is to fail.
    bool shouldFail(Fault fault);

private:
    struct Plan {
        int skip;
        int times;
    };
    std::map<Fault, Plan> armed_;
};

}  // namespace platform
