#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace kelmo {
namespace {

// Work another thread posts (a bus request, a worker's result) reaches the
// screen's loop at the harness's next advance, as it would at the window's
// next pass.
TEST(UITestHarnessPosts, PostsRunAtTheNextAdvance)
{
    UITestHarness harness;
    std::vector<int> ran;
    std::thread([&] {
        harness.runLoop().PostFromAnyThread([&] { ran.push_back(1); });
        harness.runLoop().PostFromAnyThread([&] { ran.push_back(2); });
    }).join();
    EXPECT_TRUE(ran.empty());
    harness.advance(0);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
}

} // namespace
} // namespace kelmo
