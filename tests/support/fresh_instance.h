// The base of the fixtures that start a fresh instance of the module with
// control.ini in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace testing_support {

class FreshInstanceTest : public ::testing::Test {
protected:
    // Starts the next case of a table of cases as a test of its own would
    // start: the last case ends (TearDown), the folder is emptied, and the
    // fixture's SetUp gives a fresh instance. Name the case with SCOPED_TRACE.
    void FreshInstance() {
        TearDown();
        dir_.clear();
        SetUp();
    }

    TempDir dir_;
};

}  // namespace testing_support
