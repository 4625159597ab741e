// The base of the fixtures that start a fresh instance of the module with
// control.ini in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace testing_support {

class FreshInstanceTest : public ::testing::Test {
protected:
    // Starts a second run within a test, to compare it with the first (the
    // same run with a fault made on purpose): the first ends (TearDown), the
    // folder is emptied, and the fixture's SetUp gives a fresh instance. The
    // cases of a table are tests of their own (TEST_P), not runs of one test.
    void FreshInstance() {
        TearDown();
        dir_.clear();
        SetUp();
    }

    TempDir dir_;
};

}  // namespace testing_support
