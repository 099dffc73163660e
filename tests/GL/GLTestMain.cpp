// The GL tests' main: a run in which GL was absent and scenes skipped ends
// with CTest's skip code and the reason, so a machine without a driver
// shows the entries as skipped, not passed.

#include "Platform/GL/GLDisplay.h"

#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result != 0)
        return result;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::string reason;
    if (unit.skipped_test_count() > 0 && !kelmo::GLDisplay::available(&reason)) {
        std::printf("skipped: GL is absent (%s)\n", reason.c_str());
        return 77;
    }
    return 0;
}
