#pragma once

// Edits of attributed texts that first test their range: a range that
// passes the end of the text leaves it unchanged, with no report.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

Ref<MutableAttributedString> CFAttributedStringMakeMutable();
// Replaces the range when start + length is at most the text's length.
void SafeAttributedStringReplaceString(
    MutableAttributedString& text, uint64_t start, uint64_t length, const String& replacement);
// Sets the attribute over the range under the same condition.
void SafeAttributedStringSetAttribute(
    MutableAttributedString& text, uint64_t start, uint64_t length, const String& name, Object* value);

} // namespace kelmo
