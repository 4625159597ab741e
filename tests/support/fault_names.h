// The names of the faults that tests make on purpose, for the names of the
// tests of a table.
#pragma once

#include "platform/kernel/faults.h"

// The results serve as gtest parameter names, so they contain letters only and must differ within
// a table. Faults without a case share the final "Fault", and two of them in one table would
// clash, so a new fault needs its own case here. The strings are literals, which callers may keep
// and must not free.
inline const char* FaultName(platform::Fault fault) {
    using platform::Fault;
    switch (fault) {
    case Fault::MakeProcInstance:
        return "MakeProcInstance";
    case Fault::SetTimer:
        return "SetTimer";
    case Fault::RegisterClass:
        return "RegisterClass";
    case Fault::CreateWindowEx:
        return "CreateWindowEx";
    case Fault::RegisterWindowMessage:
        return "RegisterWindowMessage";
    case Fault::WinHelp:
        return "WinHelp";
    case Fault::CreatePen:
        return "CreatePen";
    case Fault::CreateSolidBrush:
        return "CreateSolidBrush";
    case Fault::CreateBrushIndirect:
        return "CreateBrushIndirect";
    case Fault::GetDC:
        return "GetDC";
    case Fault::DialogBox:
        return "DialogBox";
    case Fault::LoadString:
        return "LoadString";
    case Fault::LoadIcon:
        return "LoadIcon";
    case Fault::SetWindowsHook:
        return "SetWindowsHook";
    case Fault::WritePrivateProfileString:
        return "WritePrivateProfileString";
    }
    return "Fault";
}
