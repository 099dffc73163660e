// The sanitizer build keeps the red zones of our globals and string
// literals: cmake/SanitizerDefaults.cpp hands the runtime every global but
// the compiler's own check records, whose names share the literals' "*.L".

#include <gtest/gtest.h>

namespace {

int g_table[4] = { 1, 2, 3, 4 };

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
