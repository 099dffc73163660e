#pragma once

// Orders strings for MobileHelper::QuickSortArray by plain code-unit
// comparison: case-sensitive, no collation, so the order is the same in
// every locale. Null and empty strings, and entries that are not strings,
// sort before every non-empty string and equal to each other.

#include "Engine/Base/Helpers/SortHelper.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class StringSortHelper final : public SortHelper {
public:
    int32_t Compare(Object* a, Object* b) override { return Compare(DynamicCast<String>(a), DynamicCast<String>(b)); }
    // -1, 0 or 1.
    static int32_t Compare(const String* a, const String* b)
    {
        std::u16string_view left = a ? a->View() : std::u16string_view();
        std::u16string_view right = b ? b->View() : std::u16string_view();
        int c = left.compare(right);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
};

} // namespace kelmo
