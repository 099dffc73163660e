// Reference texts built to hurt: long runs of letters or digits, quotes
// that never close, "!" at either end and a sheet name of a megabyte parse
// to an answer (invalid, or the name kept whole) in linear time.

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo::referencehostile {
namespace {

TEST(SpreadsheetReferenceHostile, HostileTextsParseToAnAnswer)
{
    const std::u16string letters(10000, u'A');
    const std::u16string digits(400, u'9');
    struct Case {
        const char* name;
        std::u16string text;
    };
    const Case invalid[] = {
        { "10,000 letters", letters },
        { "10,000 letters and a row", letters + u"1" },
        { "400 digits", digits },
        { "a column and 400 digits", u"A" + digits },
        { "400 digits of rows", digits + u":" + digits },
        { "unbalanced quote", u"'Sheet1!A1" },
        { "quote only", u"'" },
        { "two quotes", u"''" },
        { "closing quote at the end", u"'a'" },
        { "doubled quotes only", u"'''''!A1" },
        { "bang first", u"!A1" },
        { "bang last", u"Sheet1!" },
        { "quoted name and bang last", u"'Sheet1'!" },
        { "bang alone", u"!" },
        { "dollars only", u"$$" },
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SpreadsheetReference::ParseReference(false, String::Create(c.text).get()));
        EXPECT_FALSE(SpreadsheetReference::ParseReference(true, String::Create(c.text).get()));
        int32_t col = -1, row = -1;
        EXPECT_FALSE(SpreadsheetBaseHelper::GetColRowIndexes(String::Create(c.text).get(), &col, &row));
    }
    EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(String::Create(letters).get()), -1);

    // A megabyte of sheet name, quoted with a quote inside, is kept whole
    // and renders back.
    std::u16string name(1 << 20, u'x');
    name[12345] = u'\'';
    std::u16string quoted = u"'" + name.substr(0, 12345) + u"''" + name.substr(12346) + u"'!B2";
    RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, String::Create(quoted).get());
    ASSERT_TRUE(reference);
    ASSERT_TRUE(reference->GetWorksheetName());
    EXPECT_EQ(reference->GetWorksheetName()->Length(), name.size());
    EXPECT_EQ(reference->RenderText()->Length(), quoted.size());
    EXPECT_TRUE(SpreadsheetBaseHelper::SheetNameNeedsEncoding(String::Create(name).get()));
    std::u16string unquoted(1 << 20, u'y');
    reference = SpreadsheetReference::ParseReference(false, String::Create(unquoted + u"!C3").get());
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetColMin(), 2);
    EXPECT_EQ(reference->GetWorksheetName()->Length(), unquoted.size());
}

} // namespace
} // namespace kelmo::referencehostile
