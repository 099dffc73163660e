// The binary workbook's number-format record, the builder over every
// display setting at once, and the plain text of a content without a number
// format (what the text functions read from a value).

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formats/FormatRecord.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo::numfmtrecords {
namespace {

using sheettest::LocaleScope;
using sheettest::S;
using sheettest::U8;

// Pins what callers may rely on at the edges: values held unchanged, outputs left alone and text
// appended after what is already there. The record and builder tests need no locale, while the
// display test holds a LocaleScope because it depends on the decimal separator and changes it
// halfway. The tests share no objects, so their order does not matter.
TEST(FormatRecordTest, HoldsItsIndexAndCode)
{
    Ref<FormatRecord> empty = FormatRecord::Create();
    EXPECT_EQ(empty->GetFormatIndexCode(), 0);
    EXPECT_EQ(empty->GetFormat(), nullptr);

    Ref<String> code = S(u"0.0%");
    Ref<FormatRecord> record = FormatRecord::Create(164, code.get());
    EXPECT_EQ(record->GetFormatIndexCode(), 164);
    // Compares pointers: the record hands back the very string it was given, not an equal copy.
    EXPECT_EQ(record->GetFormat(), code.get());
    // 0xFFFF is the largest 16-bit index and must come back unchanged, neither cut nor turned
    // negative. A null code is accepted and clears the old one.
    record->SetFormatIndexCode(0xFFFF);
    record->SetFormat(nullptr);
    EXPECT_EQ(record->GetFormatIndexCode(), 0xFFFF);
    EXPECT_EQ(record->GetFormat(), nullptr);
}

TEST(NumberFormatBuilderTest, TheAllSettingsBuilderAnswersNoBuiltInAndLeavesTheCode)
{
    // Settings that name built-ins through their own builders (2 decimals
    // with separator: 4; General; text) still give -1 here.
    const struct {
        int32_t type, decimals;
        bool thousands;
        int32_t style, currency;
        const char16_t* custom;
    } cases[] = {
        { 1, 2, true, 1, 1, nullptr },
        { 0, 0, false, 1, 1, u"General" },
        { 9, -1, false, 0, -1, u"@" },
        { 11, INT32_MAX, true, INT32_MIN, 3960, u"[$-F800]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The box starts with a text so that any write shows, even one of an empty code or null.
        ObjectRef code(S(u"kept"));
        Ref<String> custom = S(c.custom ? c.custom : u"");
        EXPECT_EQ(SpreadsheetBaseHelper::GetNumberFormat(c.type, c.decimals, c.thousands, c.style, c.currency,
                      S(u"{d}").get(), nullptr, 1, c.custom ? custom.get() : nullptr, &code),
            -1);
        EXPECT_EQ(U8(code.Str()), "kept");
    }
    // Null strings and a null box are accepted too.
    EXPECT_EQ(SpreadsheetBaseHelper::GetNumberFormat(0, 0, false, 0, 0, nullptr, nullptr, 0, nullptr, nullptr), -1);
    // Its own builder does give the built-in.
    EXPECT_EQ(SpreadsheetBaseHelper::GetNumberNumberFormat(2, true, 1, nullptr), 4);
}

TEST(DisplayStringTest, APlainTextPerContentType)
{
    LocaleScope locale;
    const double inf = std::numeric_limits<double>::infinity();
    // Text is appended, so each expectation starts with the "old" already in the output. Null
    // content is the exception and clears it, while an error leaves it as it was. The sum 0.1 +
    // 0.2 is stored as 0.30000000000000004 but must read 0.3, so the text carries fewer digits
    // than the double holds.
    const struct {
        const char* what;
        RefPtr<CellContentBase> content;
        const char* expected; // after "old"
    } cases[] = {
        { "no content empties the output", nullptr, "" },
        { "text", adoptRef(new CellStringContent(nullptr, S(u"abc").get())), "oldabc" },
        { "number", adoptRef(new CellNumberContent(nullptr, 1234.5)), "old1234.5" },
        { "binary fraction", adoptRef(new CellNumberContent(nullptr, 0.1 + 0.2)), "old0.3" },
        { "fixed form up to 1e20", adoptRef(new CellNumberContent(nullptr, 12345678901234.5)), "old12345678901234.5" },
        { "1e20 takes the exponent form", adoptRef(new CellNumberContent(nullptr, 1e20)), "old1E+20" },
        { "below 1e-19 too", adoptRef(new CellNumberContent(nullptr, -1.5e-20)), "old-1.5E-20" },
        { "zero", adoptRef(new CellNumberContent(nullptr, 0.0)), "old0" },
        { "logical", adoptRef(new CellLogicalContent(nullptr, true)), "oldTRUE" },
        { "an error appends nothing", adoptRef(new CellErrorContent(nullptr, 2)), "old" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new output for each row keeps one row's text out of the next.
        Ref<MutableString> output = MutableString::Create(u"old");
        Ref<WorksheetError> errors = WorksheetError::Create();
        WorkbookHelper::DisplayStringFromCellBase(c.content.get(), nullptr, *output, nullptr, errors.get());
        EXPECT_EQ(U8(output.get()), c.expected);
    }
    // The locale's decimal separator, and no hang on infinities.
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    Ref<MutableString> output = MutableString::Create();
    RefPtr<CellContentBase> number = adoptRef(new CellNumberContent(nullptr, 2.5));
    // The error collector may be null, as here.
    WorkbookHelper::DisplayStringFromCellBase(number.get(), nullptr, *output, nullptr, nullptr);
    EXPECT_EQ(U8(output.get()), "2,5");
    RefPtr<CellContentBase> infinite = adoptRef(new CellNumberContent(nullptr, inf));
    WorkbookHelper::DisplayStringFromCellBase(infinite.get(), nullptr, *output, nullptr, nullptr);
    // The output still holds 2,5 from the call above, so this asks only that the call returns and
    // does not clear the string; how infinity is spelled is left open.
    EXPECT_FALSE(output->IsEmpty());
}

} // namespace
} // namespace kelmo::numfmtrecords
