// The plain text of a content, without a number format: what the text
// functions (LEN, LEFT, MID, RIGHT) read from a value.

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void WorkbookHelper::DisplayStringFromCellBase(
    CellContentBase* content, CellContext* context, MutableString& output, CellStack* stack, WorksheetError* errors)
{
    switch (GetCellContentType(content, context, stack)) {
    case 0:
        output.SetString(std::u16string_view());
        break;
    case 1:
        if (RefPtr<String> text = GetCellContentValueAsText(content, context, 0, stack, errors))
            output.Append(*text);
        break;
    case 2: {
        Ref<MutableString> number = MutableString::Create();
        MobileHelper::FormatDoubleStringEx2(
            *number, GetCellContentValueAsNumber(content, context, stack, errors), 1e-19, 1e20, 19, true);
        output.Append(*number);
        break;
    }
    case 6:
        output.Append(*GetLogicalValueText(GetCellContentValueAsLogical(content, context, stack, errors)));
        break;
    default:
        break;
    }
}

} // namespace kelmo
