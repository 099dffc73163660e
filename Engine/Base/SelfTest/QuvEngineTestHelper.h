#pragma once

// Self-test entry points of the engine as a whole. The built-in runner runs
// nothing, so both do nothing.

#include <cstdint>

namespace kelmo {

class QuvEngineTestHelper {
public:
    QuvEngineTestHelper() = delete;

    static void Test() { }
    static void SetTestLocale(int32_t) { }
};

} // namespace kelmo
