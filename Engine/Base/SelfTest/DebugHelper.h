#pragma once

// Debug switches and counters of the engine's self-test interface, all class
// state. The markers (Uncoded, Untested, Unreachable...) only count; nothing
// stops or reports. Counters are unsigned 32-bit and wrap. Not locked: the
// engine runs on the app's main thread.

#include "Engine/Base/SelfTest/UnitTest.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class DebugHelper {
public:
    DebugHelper() = delete;

    static bool get_bBreakMajor_() { return s_bBreakMajor_; }
    static void set_bBreakMajor_(bool value) { s_bBreakMajor_ = value; }
    static bool get_bBreakMinor_() { return s_bBreakMinor_; }
    static void set_bBreakMinor_(bool value) { s_bBreakMinor_ = value; }
    static bool get_bRegisterCoverage_() { return s_bRegisterCoverage_; }
    static void set_bRegisterCoverage_(bool value) { s_bRegisterCoverage_ = value; }
    static bool get_bRegisterAssertions_() { return s_bRegisterAssertions_; }
    static void set_bRegisterAssertions_(bool value) { s_bRegisterAssertions_ = value; }
    static uint32_t get_uiAssertions() { return s_uiAssertions; }
    static void set_uiAssertions(uint32_t value) { s_uiAssertions = value; }
    static uint32_t get_uiUncodeds() { return s_uiUncodeds; }
    static void set_uiUncodeds(uint32_t value) { s_uiUncodeds = value; }
    static uint32_t get_uiUntesteds() { return s_uiUntesteds; }
    static void set_uiUntesteds(uint32_t value) { s_uiUntesteds = value; }
    static uint32_t get_uiUnreachables() { return s_uiUnreachables; }
    static void set_uiUnreachables(uint32_t value) { s_uiUnreachables = value; }
    // The test being run (borrowed); the setter keeps a reference of its own.
    static UnitTest* get_pCurrentUnitTest() { return s_pCurrentUnitTest.get(); }
    static void set_pCurrentUnitTest(UnitTest* test) { s_pCurrentUnitTest = test; }
    static bool get_bDebug() { return true; }

    // Markers of code paths, given a text and the source line.
    static void Uncoded(const char* text, int32_t line);
    static void UncodedFreq(const char* text, int32_t line);
    static void Untested(const char* text, int32_t line);
    static void UntestedFreq(const char* text, int32_t line);
    static void Unreachable(const char* text, int32_t line);
    static void Tested(const char* text, int32_t line);
    static void PartiallyUntested(const char* text, int32_t line);

    // Returns value unchanged.
    static bool Assert(bool value) { return value; }
    // Counts an assertion when object is a null pointer.
    static void AssertValid(const Object* object);
    // Counts an assertion.
    static void AssertFalse(const char* text = nullptr, int32_t line = 0);

private:
    static inline bool s_bBreakMajor_ = true;
    static inline bool s_bBreakMinor_ = false;
    static inline bool s_bRegisterCoverage_ = false;
    static inline bool s_bRegisterAssertions_ = false;
    static inline uint32_t s_uiAssertions = 0;
    static inline uint32_t s_uiUncodeds = 0;
    static inline uint32_t s_uiUntesteds = 0;
    static inline uint32_t s_uiUnreachables = 0;
    static inline RefPtr<UnitTest> s_pCurrentUnitTest;
};

} // namespace kelmo
