#include "app/saver_command.h"

#include "platform/kernel.h"

bool IsSaverCommand(const std::string& commandLine) {
    for (const char* word : {"/s", "-s", "s"})
        if (lstrcmpi(commandLine.c_str(), word) == 0) return true;
    return false;
}
