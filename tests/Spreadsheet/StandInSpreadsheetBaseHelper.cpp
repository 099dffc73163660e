// Stand-in for the A1 reference reader, test-only, until the A1 reference
// work lands (then this file goes): plain "A1" and "A1:B2" texts.

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

namespace kelmo {

namespace {

bool StandInReadCell(std::u16string_view text, int32_t* col, int32_t* row)
{
    size_t i = 0;
    int64_t c = 0;
    while (i < text.size() && text[i] >= u'A' && text[i] <= u'Z' && c < 100000)
        c = c * 26 + (text[i++] - u'A' + 1);
    int64_t r = 0;
    size_t digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && r < 100000000)
        r = r * 10 + (text[i++] - u'0');
    if (c == 0 || i == digits || r == 0 || i != text.size())
        return false;
    *col = int32_t(c - 1);
    *row = int32_t(r - 1);
    return true;
}

} // namespace

bool SpreadsheetBaseHelper::GetRangeIndexes(
    const String* text, int32_t* col1, int32_t* row1, int32_t* col2, int32_t* row2)
{
    if (!text)
        return false;
    std::u16string_view view = text->View();
    size_t colon = view.find(u':');
    if (colon == std::u16string_view::npos) {
        if (!StandInReadCell(view, col1, row1))
            return false;
        *col2 = *col1, *row2 = *row1;
        return true;
    }
    return StandInReadCell(view.substr(0, colon), col1, row1) && StandInReadCell(view.substr(colon + 1), col2, row2);
}

} // namespace kelmo
