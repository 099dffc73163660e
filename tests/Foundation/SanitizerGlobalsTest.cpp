// The sanitizer build keeps the red zones of our globals and string
// literals: cmake/SanitizerDefaults.cpp hands the runtime every global but
// the compiler's own check records, whose names share the literals' "*.L".
// Its leak check passes over those records, and still finds every block a
// global of ours holds and every block nothing holds.

#include <gtest/gtest.h>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int g_table[4] = { 1, 2, 3, 4 };

// Roots of each kind of writable data: zero-filled, initialised, and
// initialised with an address (laid out among the check records).
int* g_leakRootZeroed;
long g_leakRootValue = 7;
int g_leakRootTarget;
int* g_leakRootAddress = &g_leakRootTarget;

// Blocks that nothing holds once this returns: a few, as the last one's
// address may still sit in a register or on the stack.
__attribute__((noinline)) void LoseLeakBlocks()
{
    for (int i = 0; i < 32; ++i) {
        int* volatile lost = new int[16];
        lost[0] = i;
    }
}

int ReadInt(const int* table, int index)
{
    return table[index];
}

char ReadChar(const char* text, int index)
{
    return text[index];
}

} // namespace

TEST(SanitizerGlobals, ReadsPastAGlobalOrALiteralAreReported)
{
#if defined(__SANITIZE_ADDRESS__)
    // Indices the compiler cannot see, so only the runtime can object.
    volatile int last = 3;
    volatile int past = 4;
    EXPECT_EQ(ReadInt(g_table, last), 4);
    EXPECT_DEATH(ReadInt(g_table, past), "global-buffer-overflow");
    EXPECT_EQ(ReadChar("abc", last), '\0');
    EXPECT_DEATH(ReadChar("abc", past), "global-buffer-overflow");
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}

TEST(SanitizerGlobals, LeakCheckFindsBlocksHeldByGlobalsAndReportsLostOnes)
{
#if defined(__SANITIZE_ADDRESS__)
    g_leakRootZeroed = new int[16];
    g_leakRootValue = reinterpret_cast<long>(new int[16]);
    g_leakRootAddress = new int[16];
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    // Dropped, a block is reported (the child leaves without the check at exit).
    EXPECT_EXIT(
        {
            LoseLeakBlocks();
            _exit(__lsan_do_recoverable_leak_check() ? 3 : 0);
        },
        testing::ExitedWithCode(3), "detected memory leaks");
    delete[] g_leakRootZeroed;
    delete[] reinterpret_cast<int*>(g_leakRootValue);
    delete[] g_leakRootAddress;
    g_leakRootZeroed = nullptr;
    g_leakRootValue = 0;
    g_leakRootAddress = &g_leakRootTarget;
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}
