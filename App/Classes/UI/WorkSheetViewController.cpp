/*
 * Turns zero-based column and row indexes into header titles.
 */
#include "App/Classes/UI/WorkSheetViewController.h"

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <string>

namespace kelmo {

Ref<String> WorkSheetViewController::columnTitleAtIndex(int32_t index)
{
    if (index < 0)
        return String::Create();
    return SpreadsheetBaseHelper::GetColumnString(index);
}

Ref<String> WorkSheetViewController::rowTitleAtIndex(int32_t index)
{
    // Widening to 64 bits first lets index 2147483647 give "2147483648" instead of overflowing.
    // The digits are ASCII, so each char converts directly to UTF-16.
    const std::string digits = std::to_string(int64_t(index) + 1);
    return String::Create(std::u16string(digits.begin(), digits.end()));
}

} // namespace kelmo
