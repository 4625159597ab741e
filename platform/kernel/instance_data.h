// The module's instance data. The old platform gave every run of a program
// a fresh data segment; here each source file of the system registers how to
// give its globals their initial values, and a fresh instance runs them all.
#pragma once

#include <vector>

#include "platform/kernel.h"

namespace platform {

class InstanceData {
public:
    void add(InstanceDataInit init) { inits_.push_back(init); }
    void initialiseAll() const {
        for (InstanceDataInit init : inits_) init();
    }

private:
    std::vector<InstanceDataInit> inits_;
};

}  // namespace platform
