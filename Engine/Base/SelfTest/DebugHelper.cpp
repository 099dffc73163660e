/*
 * Turns a marker call into at most one counter increment, ignoring the text and line passed in.
 * The plain and Freq forms share a counter, so the totals can't tell them apart.
 */
#include "Engine/Base/SelfTest/DebugHelper.h"

namespace kelmo {

void DebugHelper::Uncoded(const char*, int32_t)
{
    ++s_uiUncodeds;
}

void DebugHelper::UncodedFreq(const char*, int32_t)
{
    ++s_uiUncodeds;
}

void DebugHelper::Untested(const char*, int32_t)
{
    ++s_uiUntesteds;
}

void DebugHelper::UntestedFreq(const char*, int32_t)
{
    ++s_uiUntesteds;
}

void DebugHelper::Unreachable(const char*, int32_t)
{
    ++s_uiUnreachables;
}

void DebugHelper::Tested(const char*, int32_t) { }

void DebugHelper::PartiallyUntested(const char*, int32_t) { }

void DebugHelper::AssertValid(const Object* object)
{
    // The Null placeholder is a real object, so it isn't counted here.
    if (!object)
        ++s_uiAssertions;
}

void DebugHelper::AssertFalse(const char*, int32_t)
{
    ++s_uiAssertions;
}

} // namespace kelmo
