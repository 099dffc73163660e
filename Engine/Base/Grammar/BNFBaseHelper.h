#pragma once

// Operations around the grammar engine: the end-of-input test of checkpoint
// rules, a whole match from text to value, and the date and time entry
// grammars with their text entry points.
//
// The date grammar reads digits and two separators (the regional settings'
// date separators as they stand when the grammar is built): day, month, year
// in either order, day and month, and with the single-number alternatives a
// lone year or day. The time grammar reads hours, minutes and seconds
// separated by ":", with an optional AM or PM. Both roots are checkpoints
// matched with last-node value 1, so a text is recognised only when the
// first alternative that matches covers it to the end.

#include "Engine/Base/Grammar/BNFNode.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Platform/Foundation/Date.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class BNFStream;
class UnitTestHelper;

class BNFBaseHelper {
public:
    BNFBaseHelper() = delete;

    // True when the next unit that is not grammar white space is the end of
    // the text. Position and end flag are left as they were.
    static bool CheckForLastNode(BNFStream* stream);

    // Runs a whole match of the root over the text (last-node value 1, white
    // space allowed) and asks the result for its value with the cookie. Null
    // when the text does not match, when the match reached a cap of
    // BNFLimits.h, or when the creators answer null. Owned by the caller.
    static RefPtr<Object> MatchText(const String* text, BNFNode* root, BNFCreateObjectCookie* cookie);

    // New roots "DATE" and "TIME", owned by the caller.
    static Ref<BNFNode> CreateBNFDate(bool withSingle);
    static Ref<BNFNode> CreateBNFTime(bool withSingle);

    // The date or time the text stands for (owned by the caller), or null.
    // The text is trimmed first. The box (may be null) gives the date order
    // on the way in and receives the recognised format on the way out.
    static RefPtr<Date> DateFromText(const String* text, BNFNode* root, ObjectRef* format);
    static RefPtr<Date> TimeFromText(const String* text, BNFNode* root, ObjectRef* format);

    // Self-test entry points; they do nothing.
    static void Test(UnitTestHelper*) { }
    static void TestDateTime(UnitTestHelper*) { }

    // The integer value of the digits of a result's stretch, leading grammar
    // white space ignored; stops at the first other unit and saturates at
    // INT32_MAX, so any length of digits is safe.
    static int32_t GetResultIntValue(const String* text, const BNFResult* result);
    static int32_t IntValueOfDigits(std::u16string_view digits);
};

} // namespace kelmo
