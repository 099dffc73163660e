// The one rule for sheet names that other programs open and formulas can
// name, on the names a person may type.

#include "Engine/Spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

TEST(SheetNameRule, RefusesWhatOtherProgramsRefuse)
{
    const struct {
        std::u16string name;
        bool valid;
    } kCases[] = {
        { u"Sheet1", true },
        { u"", false },
        { std::u16string(31, u'x'), true },
        { std::u16string(32, u'x'), false },
        { u"a:b", false },
        { u"[x]", false },
        { u"x*", false },
        { u"why?", false },
        { u"a/b", false },
        { u"a\\b", false },
        { u"'x'", false },
        { u"'x", false },
        { u"x'", false },
        { u"it's", true },
        { u"History", true },
        { u"\u05D2\u05DC\u05D9\u05D5\u05DF", true },
        { u"\U0001F600 sales", true },
        { u"with space", true },
    };
    for (const auto& c : kCases) {
        Ref<String> name = String::Create(c.name);
        EXPECT_EQ(Workbook::IsValidSheetName(name.get()), c.valid) << name->UTF8();
    }
    EXPECT_FALSE(Workbook::IsValidSheetName(nullptr));
}
