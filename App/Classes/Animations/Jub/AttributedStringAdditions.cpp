/*
 * Edits attributed texts only where the whole range fits; both edits share one test made in 64
 * bits, and narrow start and length to 32 bits only after it has passed.
 */
#include "App/Classes/Animations/Jub/AttributedStringAdditions.h"

namespace kelmo {

namespace {

// Computed without overflow: a start or length near 2^64 cannot wrap past
// the test.
bool AttributedRangeFits(uint64_t start, uint64_t length, uint64_t size)
{
    // The first test keeps the subtraction from wrapping. With size 10, start 8 takes length 2 but
    // not 3, and start 10 takes length 0, an insertion at the end.
    return start <= size && length <= size - start;
}

} // namespace

Ref<MutableAttributedString> CFAttributedStringMakeMutable()
{
    return MutableAttributedString::Create();
}

void SafeAttributedStringReplaceString(
    MutableAttributedString& text, uint64_t start, uint64_t length, const String& replacement)
{
    if (!AttributedRangeFits(start, length, text.Length()))
        return;
    text.ReplaceCharacters(static_cast<uint32_t>(start), static_cast<uint32_t>(length), replacement.View());
}

void SafeAttributedStringSetAttribute(
    MutableAttributedString& text, uint64_t start, uint64_t length, const String& name, Object* value)
{
    if (!AttributedRangeFits(start, length, text.Length()))
        return;
    text.SetAttribute(static_cast<uint32_t>(start), static_cast<uint32_t>(length), name.View(), value);
}

} // namespace kelmo
