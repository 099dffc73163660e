// A format code and a value from arbitrary bytes: the first 8 bytes are the
// value (any double, NaN and infinities included), the rest the code as
// UTF-16. The code is rendered for that value, for text, and read back into
// settings. Checked: no crash or hang, text bounded by the code's length,
// and the settings reading always hands out a formatter.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > (1u << 16))
        return 0;
    double value = 0;
    std::memcpy(&value, data, 8);
    std::u16string units((size - 8) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[8 + 2 * i] | data[9 + 2 * i] << 8);
    Ref<String> code = String::Create(units);
    // Output may hold every literal of the code plus digits of any double
    // (at most about 1,100 fixed decimals and 309 integer digits per
    // placeholder run) and the names of months and days.
    const size_t bound = units.size() * 16 + 4096;
    Ref<NumberFormatter> formatter = NumberFormatter::Create(code.get());
    for (bool date1904 : { false, true }) {
        FmtDets details;
        RefPtr<MutableString> text = formatter->GetFmtNumberString(value, &details, 0, 2, date1904);
        if (text && text->Length() > bound)
            std::abort();
        for (uint32_t i = 0; i < details.GetcharacterSpaceCount(); ++i) {
            if (!text || details.GetcharacterSpacePositions()[i] >= text->Length())
                std::abort();
        }
    }
    RefPtr<String> asText = formatter->GetFmtTextString(nullptr, code.get());
    Ref<WorksheetError> errors = WorksheetError::Create();
    Ref<MutableString> typed
        = WorkbookHelper::GetFormattedNumberString(value, code.get(), false, errors.get(), nullptr, true);
    if (errors->HasError() && typed->Length() != 0)
        std::abort();
    ObjectRef box;
    SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(
        code.get(), 200, &box, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!DynamicCast<NumberFormatter>(box.Object()))
        std::abort();
    return 0;
}
