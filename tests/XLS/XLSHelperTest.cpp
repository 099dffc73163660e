/*
 * Checks two lookups of XLSHelper: the value mappings between the file's codes and the model's,
 * and the names given to record numbers. The mapping test runs a table of function, input and
 * expected output through one loop, then sends model alignments out and back; the name test
 * compares single numbers, among them two that have no name. The tests share no state.
 */
#include "Engine/XLS/XLSHelper.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

TEST(XLSHelper, ValueMappingsAreTotal)
{
    struct Case {
        const char* what;
        // Both directions of a mapping fit one table because each is a static function from
        // int32_t to int32_t.
        int32_t (*map)(int32_t);
        int32_t in, out;
    } cases[] = {
        { "underline 0x21 reads as single accounting", XLSHelper::XLSUnderlineToUnderlineType, 0x21, 3 },
        { "and writes back as 0x21", XLSHelper::UnderlineTypeToXLSUnderline, 3, 0x21 },
        { "underline 0x03 is none", XLSHelper::XLSUnderlineToUnderlineType, 0x03, 0 },
        { "superscript", XLSHelper::XLSFontVertAlignToFontVertAlignType, 1, 2 },
        { "subscript back", XLSHelper::FontVertAlignTypeToXLSFontVertAlign, 1, 2 },
        { "justify horizontally is general", XLSHelper::XLSHAlignToCFHAlign, 5, 0 },
        { "left", XLSHelper::XLSHAlignToCFHAlign, 1, 3 },
        { "model left writes 1", XLSHelper::CFHAlignToXLSHAlign, 3, 1 },
        { "justify vertically reads as bottom", XLSHelper::XLSVAlignToCFVAlign, 3, 2 },
        { "an unknown model value writes bottom", XLSHelper::CFVAlignToXLSVAlign, 9, 2 },
        { "border style 14 reads as none", XLSHelper::BorderTypeFromBorderStyle, 14, 0 },
        { "and writes as none", XLSHelper::BorderStyleFromBorderType, 14, 0 },
        { "slanted dash-dot survives", XLSHelper::BorderTypeFromBorderStyle, 13, 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.map(c.in), c.out);
    }
    // Model values 0 to 3 must survive writing and reading back, although reading alone loses
    // detail: file value 5 also reads as 0.
    for (int32_t model = 0; model < 4; ++model)
        EXPECT_EQ(XLSHelper::XLSHAlignToCFHAlign(XLSHelper::CFHAlignToXLSHAlign(model)), model);
}

TEST(XLSHelper, RecordNames)
{
    // A number without a name comes back as its four uppercase hex digits.
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x0123), "0x0123");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x087A), "_BIFF_CF12");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x0006), "_BIFF_FORMULA_");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x0406), "_BIFF_FORMULA");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x027E), "_BIFF_RK_");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x0866), "_BIFF_HFPicture");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0x105F), "_BIFF_CHART3DBARSHAPE");
    EXPECT_EQ(XLSHelper::GetRecordNumberName(0xFFFF), "0xFFFF");
}

} // namespace
