/*
 * Decides whether an operation asked about is to fail, using up the armed plan's skips before its
 * failures.
 */
#include "platform/kernel/faults.h"

namespace platform {

bool FaultSwitchboard::shouldFail(Fault fault) {
    auto it = armed_.find(fault);
    if (it == armed_.end()) return false;
    Plan& plan = it->second;
    if (plan.skip > 0) {
        --plan.skip;
        return false;
    }
    if (plan.times == 0) return false;
    if (plan.times > 0) --plan.times;
    return true;
}

}  // namespace platform
